/*
 * Checks the base classes of the component library: ownership and the order of freeing, removal
 * notices, names, design state, class lookup, refused assignment and the bit layout of Set. The
 * lifetime tests rest on Probe, which logs its destruction and drops its reference when the
 * watched component goes. Components are mostly created with new and left to their owner, so the
 * order of deletes is itself what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vcl/core/Classes.h"

namespace {

using namespace vcl;

// Records its own destruction and the removals it is told of.
class Probe : public TComponent {
public:
    // The log may be null, in which case nothing is recorded; otherwise it must outlive the probe,
    // whose destructor writes to it.
    Probe(TComponent* owner, std::vector<std::string>* log, std::string name)
        : TComponent(owner), log(log), label(std::move(name)) {}
    ~Probe() override {
        if (log) log->push_back("free " + label);
    }
    // Asks the other component to announce its end, which is what brings Notification here when
    // the two share no owner.
    void Watch(TComponent* other) {
        watched = other;
        other->FreeNotification(this);
    }
    TComponent* watched = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Notices also come for other components, so the reference is cleared only when the one
        // removed is the one watched.
        if (operation == opRemove && component == watched) watched = nullptr;
    }

private:
    std::vector<std::string>* log;
    std::string label;
};

TEST(Component, AnOwnerFreesWhatItOwnsLastFirst) {
    std::vector<std::string> log;
    auto* owner = new Probe(nullptr, &log, "owner");
    new Probe(owner, &log, "a");
    auto* b = new Probe(owner, &log, "b");
    new Probe(b, &log, "b.1");
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    // A derived destructor's body runs before that of its base, so "owner" is logged before
    // TComponent frees what it owns. From there the last goes first: b, with its own b.1, and then
    // a.
    EXPECT_EQ(log, (std::vector<std::string>{"free owner", "free b", "free b.1", "free a"}));
}

TEST(Component, FreeingAnOwnedComponentTakesItOutOfItsOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    delete a;
    ASSERT_EQ(owner.ComponentCount(), 1);
    // The list closes up: b moves from index 1 to 0. An index beyond the end gives null and does
    // not throw.
    EXPECT_EQ(owner.Components(0), b);
    EXPECT_EQ(owner.Components(5), nullptr);
}

TEST(Component, FreeNotificationClearsReferencesEitherWay) {
    // The watched one goes first.
    auto* watcher = new Probe(nullptr, nullptr, "watcher");
    auto* target = new TComponent(nullptr);
    watcher->Watch(target);
    delete target;
    EXPECT_EQ(watcher->watched, nullptr);
    // The watcher goes first: the target must not tell a freed watcher.
    auto* target2 = new TComponent(nullptr);
    watcher->Watch(target2);
    delete watcher;
    delete target2;
}

TEST(Component, OwnedComponentsHearOfRemovalsInTheirOwner) {
    TComponent owner(nullptr);
    auto* watcher = new Probe(&owner, nullptr, "watcher");
    auto* sibling = new TComponent(&owner);
    watcher->watched = sibling;  // no free notification asked for
    delete sibling;
    EXPECT_EQ(watcher->watched, nullptr);
}

TEST(Component, NamesAreUniqueWithinAnOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Button1");
    // Names are compared without regard to case, so "button1" collides with "Button1". The same
    // holds for the lookup of "BUTTON2" below.
    EXPECT_THROW(b->SetName("button1"), EComponentError);
    b->SetName("Button2");
    EXPECT_EQ(owner.FindComponent("BUTTON2"), b);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, DesignStatePassesFromOwnerToWhatItOwns) {
    TComponent form(nullptr);
    // Set before the child is created, since the child is expected to have the state as soon as
    // its constructor is done.
    form.SetDesigning(true);
    auto* dropped = new TComponent(&form);
    EXPECT_TRUE(dropped->ComponentState().Contains(csDesigning));
    TComponent runtime(nullptr);
    auto* plain = new TComponent(&runtime);
    EXPECT_FALSE(plain->ComponentState().Contains(csDesigning));
}

TEST(Component, ClassNamesDropTheNamespace) {
    TComponent c(nullptr);
    EXPECT_EQ(c.ClassName(), "TComponent");
    RegisterClass(ClassOf<TComponent>());
    ASSERT_NE(FindClass("tcomponent"), nullptr);
    TComponent owner(nullptr);
    // Creates an instance through the registered class alone. The new component belongs to the
    // owner, which frees it at the end of the test.
    TComponent* made = FindClass("TComponent")->Create(&owner);
    EXPECT_EQ(made->Owner(), &owner);
}

namespace {
class TRecipe : public TPersistent {};
class TMenuCard : public TPersistent {};
}  // namespace

TEST(Persistent, AssignRefusesNamingBothClasses) {
    TRecipe recipe;
    TMenuCard card;
    try {
        // The message names the source first and the target second, and without their namespace.
        // An Assign that returns normally runs into the FAIL below.
        card.Assign(recipe);
        FAIL() << "Assign copied a TRecipe into a TMenuCard";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TRecipe to a TMenuCard");
    }
}

TEST(SetType, BitNStandsForOrdinalN) {
    enum E { e0, e1, e2, e3, e4, e5, e6, e7 };
    using S = Set<E, 8>;
    S s{e0, e7};
    // Ordinals 0 and 7 give 0x01 + 0x80 = 0x81. Adding e3 (0x08) and taking out e0 then leaves
    // 0x88.
    EXPECT_EQ(s.ToBits(), 0x81);
    s.Include(e3).Exclude(e0);
    EXPECT_EQ(s.ToBits(), 0x88);
    EXPECT_TRUE(s.Contains(e7));
    EXPECT_FALSE(s.Contains(static_cast<E>(9)));
    s.Include(static_cast<E>(12));  // outside the enumeration: ignored
    EXPECT_EQ(s.ToBits(), 0x88);
    // Difference clears single bits: 0xFF without bit 1 (0x02) is 0xFD.
    EXPECT_EQ(S::FromBits(0xFF) - S{e1}, S::FromBits(0xFD));
}

}  // namespace
