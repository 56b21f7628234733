// Events compare as the VCL's method pointers do: the same method of the same
// object, or both unbound.
#include <gtest/gtest.h>
#include <QMetaProperty>

#include <memory>
#include <vector>

#include "vcl/controls/StdCtrls.h"
#include "vcl/forms/Forms.h"

namespace events_test {

// A component with published handlers of both event kinds.
class THandlers : public vcl::TComponent {
    Q_OBJECT
public:
    using TComponent::TComponent;
    // Q_INVOKABLE puts each handler in the class's meta-object, so it can be bound by its name as
    // well as by pointer. Both click handlers add to the same counter, so clicks tells which
    // object was called but not which method.
    Q_INVOKABLE void FirstClick(vcl::TObject*) { ++clicks; }
    Q_INVOKABLE void SecondClick(vcl::TObject*) { ++clicks; }
    Q_INVOKABLE void FirstClose(vcl::TObject*, vcl::TCloseAction&) { ++clicks; }
    Q_INVOKABLE void SecondClose(vcl::TObject*, vcl::TCloseAction&) { ++clicks; }
    int clicks = 0;
};

}  // namespace events_test

namespace {

using namespace vcl;
using events_test::THandlers;

class Events : public ::testing::Test {
protected:
    // Two objects of one class, so that a binding can differ in its object alone. As members of
    // the fixture they outlive the events and the button that a test body makes.
    THandlers one{nullptr};
    THandlers two{nullptr};
};

TEST_F(Events, NotifyEventsAreEqualWhenTheyCallTheSameMethodOfTheSameObject) {
    // A callable has no object and method to compare. The table therefore needs a real copy of
    // this one beside a second lambda with the same text, which has a type of its own and must
    // compare unequal.
    const TNotifyEvent lambda([](TObject*) {});
    const TNotifyEvent lambdaCopy = lambda;
    struct Case {
        const char* why;
        TNotifyEvent a, b;
        bool equal;
    };
    // Each row gives two events and whether they count as equal. Rows by pointer and by name are
    // kept apart, as are a changed method and a changed object, so a comparison that ignored
    // either half would fail in one row.
    const Case cases[] = {
        {"both unbound", TNotifyEvent(), TNotifyEvent(nullptr), true},
        {"an empty callable is unbound", TNotifyEvent(std::function<void(TObject*)>()), TNotifyEvent(), true},
        {"a method bound by pointer, twice", TNotifyEvent(&one, &THandlers::FirstClick),
         TNotifyEvent(&one, &THandlers::FirstClick), true},
        {"bound and unbound", TNotifyEvent(&one, &THandlers::FirstClick), TNotifyEvent(), false},
        {"another method", TNotifyEvent(&one, &THandlers::FirstClick), TNotifyEvent(&one, &THandlers::SecondClick),
         false},
        {"another object", TNotifyEvent(&one, &THandlers::FirstClick), TNotifyEvent(&two, &THandlers::FirstClick),
         false},
        {"a method bound by name, twice", TNotifyEvent::ByName(&one, "FirstClick"),
         TNotifyEvent::ByName(&one, "FirstClick"), true},
        {"by name, another method", TNotifyEvent::ByName(&one, "FirstClick"), TNotifyEvent::ByName(&one, "SecondClick"),
         false},
        {"by name, another object", TNotifyEvent::ByName(&one, "FirstClick"), TNotifyEvent::ByName(&two, "FirstClick"),
         false},
        {"a name the object lacks is unbound", TNotifyEvent::ByName(&one, "NoSuchClick"), TNotifyEvent(), true},
        {"a callable and its copy", lambda, lambdaCopy, true},
        {"two callables", lambda, TNotifyEvent([](TObject*) {}), false},
        {"a callable and a method", lambda, TNotifyEvent(&one, &THandlers::FirstClick), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Equality is tried in both directions, and != on its own below, since an operator that
        // favoured its left side would otherwise pass.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_TRUE(c.a == c.a) << "an event equals itself";
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST_F(Events, CloseEventsAreEqualWhenTheyCallTheSameMethodOfTheSameObject) {
    // Close events take a second argument by reference, so they are a type apart from notify
    // events and need their own table for the same rule.
    const TCloseEvent lambda([](TObject*, TCloseAction&) {});
    struct Case {
        const char* why;
        TCloseEvent a, b;
        bool equal;
    };
    const Case cases[] = {
        {"both unbound", TCloseEvent(), TCloseEvent(nullptr), true},
        {"a method bound by pointer, twice", TCloseEvent(&one, &THandlers::FirstClose),
         TCloseEvent(&one, &THandlers::FirstClose), true},
        {"bound and unbound", TCloseEvent(&one, &THandlers::FirstClose), TCloseEvent(), false},
        {"another method", TCloseEvent(&one, &THandlers::FirstClose), TCloseEvent(&one, &THandlers::SecondClose),
         false},
        {"another object", TCloseEvent(&one, &THandlers::FirstClose), TCloseEvent(&two, &THandlers::FirstClose), false},
        {"a method bound by name, twice", TCloseEvent::ByName(&one, "FirstClose"),
         TCloseEvent::ByName(&one, "FirstClose"), true},
        {"by name, another method", TCloseEvent::ByName(&one, "FirstClose"), TCloseEvent::ByName(&one, "SecondClose"),
         false},
        {"by name, another object", TCloseEvent::ByName(&one, "FirstClose"), TCloseEvent::ByName(&two, "FirstClose"),
         false},
        {"a callable and its copy", lambda, TCloseEvent(lambda), true},
        {"two callables", lambda, TCloseEvent([](TObject*, TCloseAction&) {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_TRUE(c.a == c.a) << "an event equals itself";
    }
}

// A published event property takes whatever handler is written to it; only
// the very same binding is left as it is.
TEST_F(Events, WritingAnEventPropertyBindsTheHandlerWritten) {
    TButton button(nullptr);
    const QMetaObject* meta = button.metaObject();
    // indexOfProperty gives -1 for an unknown name, and property(-1) is an invalid property. The
    // assertion below stops the test there instead of letting every write fail.
    const QMetaProperty onClick = meta->property(meta->indexOfProperty("OnClick"));
    ASSERT_TRUE(onClick.isValid());
    // Writes through Qt's property system, as streaming code would, rather than assigning the
    // member. write returns false when the variant does not convert to the property's type.
    const auto write = [&](const TNotifyEvent& event) {
        EXPECT_TRUE(onClick.write(&button, QVariant::fromValue(event)));
    };
    write(TNotifyEvent::ByName(&one, "FirstClick"));
    EXPECT_EQ(button.OnClick, TNotifyEvent::ByName(&one, "FirstClick"));
    EXPECT_EQ(button.OnClick.MethodName(), "FirstClick");
    // The method name stays the same and only the object changes. A setter that compared names
    // alone would take this for the old binding and keep the first object.
    write(TNotifyEvent::ByName(&two, "FirstClick"));
    EXPECT_EQ(button.OnClick, TNotifyEvent::ByName(&two, "FirstClick"));
    // Calling the event shows where it leads: the counter of the second object goes to 1 and that
    // of the first stays at 0.
    button.OnClick(&button);
    EXPECT_EQ(one.clicks, 0);
    EXPECT_EQ(two.clicks, 1);
    // An unbound event is a value like others, and writing it clears the handler.
    write(TNotifyEvent());
    EXPECT_FALSE(button.OnClick);
}

}  // namespace

#include "EventsTest.moc"
