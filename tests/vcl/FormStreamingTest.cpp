/*
 * Reads form descriptions as text into trees of components and writes such trees back as text. The
 * reader tests wrap a few property lines into a description with one probe, read it into a fresh
 * root and look at the probe, the root's published fields or the error raised. The writer tests
 * build or read a tree and compare the text that comes out, down to a form that must give back its
 * own description unchanged. The probe classes are registered before any test runs, since the
 * reader finds classes by name. The classes use Q_OBJECT in a source file, so the generated moc
 * file is included at the end.
 */
#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include <clocale>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "tests/support/TestSupport.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/forms/Forms.h"
#include "vcl/streaming/FormReader.h"
#include "vcl/streaming/FormWriter.h"
#include "vcl/streaming/Resources.h"
#include "vcl/streaming/TypInfo.h"

namespace streaming_test {

using vcl::String;
// Handlers below spell the sender as TObject*, as code inside the namespace
// does; they must be found all the same.
using vcl::TObject;

// A control with a published property of every kind the streaming knows.
class TStreamProbe : public vcl::TCustomControl {
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(qlonglong Big MEMBER Big)
    Q_PROPERTY(bool Checked MEMBER Checked)
    Q_PROPERTY(vcl::String Text MEMBER Text)
    Q_PROPERTY(vcl::String Note MEMBER Note)
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(vcl::TFontStyles Styles MEMBER Styles)
    Q_PROPERTY(int FillColor MEMBER FillColor)
    Q_PROPERTY(QByteArray Data MEMBER Data)
    Q_PROPERTY(vcl::TControl* Buddy MEMBER Buddy)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_PROPERTY(int Secret MEMBER Secret)
    Q_PROPERTY(int Scratch MEMBER Scratch STORED false)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TNotifyEvent OnChange MEMBER OnChange)
    Q_CLASSINFO("default:Count", "0")
    Q_CLASSINFO("default:Ratio", "0")
    Q_CLASSINFO("default:Big", "0")
    Q_CLASSINFO("default:Checked", "False")
    Q_CLASSINFO("default:Note", "'none'")
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:Styles", "[]")
    Q_CLASSINFO("default:FillColor", "clWindow")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("stored:Font", "IsFontStored")
    Q_CLASSINFO("stored:Secret", "IsSecretStored")

public:
    // The size is fixed here because tests rely on it: the writer's expected text has Width = 50
    // and Height = 20, and the simulated click at (5, 5) must land inside.
    explicit TStreamProbe(vcl::TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 50, 20); }

    // Named by the stored rule of Secret above, and invokable so that it can be called by that
    // name. The limit is exclusive: 100 is not stored, 101 is.
    Q_INVOKABLE bool IsSecretStored() const { return Secret > 100; }

    // The initial values of the members below must agree with the defaults declared above. If they
    // part, a new probe writes properties nobody set, or leaves out a value that reading back
    // would not restore.
    int Count = 0;
    double Ratio = 0;
    qlonglong Big = 0;
    bool Checked = false;
    String Text;
    // A default other than the empty string, so that an empty Note is a change and has to be
    // written as ''.
    String Note = "none";
    vcl::TFontStyles Styles;
    int FillColor = vcl::clWindow;
    QByteArray Data;
    // Refers to another control without owning it. In a description it is a component name, which
    // may stand before the component itself.
    vcl::TControl* Buddy = nullptr;
    int Secret = 0;
    int Scratch = 0;
    // Declared here, while the OnClick published above is inherited from the base class; events of
    // both origins are streamed.
    vcl::TNotifyEvent OnChange;
    // Whether the probe was still loading when its properties were set,
    // and how Loaded found it.
    bool LoadingWhenCounted = false;
    bool LoadedRan = false;

protected:
    // Called by the reader once the properties are set. The base class goes first, so the flag is
    // raised only after its own work is done.
    void Loaded() override {
        TCustomControl::Loaded();
        LoadedRan = true;
    }
};

// Made by a component for itself at run time: never stored with a form.
class TStreamScratch : public vcl::TComponent {
    Q_OBJECT
    Q_CLASSINFO("transient", "true")
    Q_PROPERTY(int Value MEMBER Value)

public:
    using TComponent::TComponent;
    // The class publishes no Left or Top, yet a description may give them for a component that is
    // not a control, and reading must accept that.
    int Value = 0;
};

// The form the descriptions are read into, with published fields and
// published methods.
class TStreamRoot : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(streaming_test::TStreamProbe* Probe1 MEMBER Probe1)
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    Q_PROPERTY(vcl::TPanel* WrongType MEMBER WrongType)

public:
    // Reads no description of its own, unlike TRoundTripRoot below, so each test starts with an
    // empty form and supplies the text.
    explicit TStreamRoot(vcl::TComponent* owner) : TForm(owner) {}

    // The reader points a published field at the component of the same name, and the field goes
    // back to null when that component is freed. The root owns the component; the field only
    // refers to it.
    TStreamProbe* Probe1 = nullptr;
    vcl::TPanel* Panel1 = nullptr;
    // Can hold a panel only. A test gives a probe this name to see the reader refuse it.
    vcl::TPanel* WrongType = nullptr;
    // Keeps the senders in the order of the calls, so a test can check who sent each event as well
    // as that it came.
    std::vector<TObject*> Clicks;

    // The parameter is spelled differently in the two handlers on purpose: moc records a type as
    // it is written, so their signatures in the meta-object differ, and a lookup of one spelling
    // would miss the other.
    Q_INVOKABLE void ProbeClick(TObject* Sender) { Clicks.push_back(Sender); }
    Q_INVOKABLE void OtherClick(vcl::TObject* Sender) { Clicks.push_back(Sender); }
};

// The form whose description is the round-trip fixture.
class TRoundTripRoot : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    Q_PROPERTY(streaming_test::TStreamProbe* Probe1 MEMBER Probe1)
    Q_PROPERTY(streaming_test::TStreamProbe* Probe2 MEMBER Probe2)

public:
    // The description is read in this constructor's body and not in the base's. By now the object
    // is a TRoundTripRoot, with its own properties and methods, and the null initialisers of the
    // fields below have run; earlier, they would wipe out what the reader had set.
    explicit TRoundTripRoot(vcl::TComponent* owner) : TForm(owner) { InitInheritedComponent(); }

    vcl::TPanel* Panel1 = nullptr;
    TStreamProbe* Probe1 = nullptr;
    TStreamProbe* Probe2 = nullptr;
    // Counts the runs of FormCreate, so a test can tell that it ran once during construction.
    int Created = 0;

    Q_INVOKABLE void FormCreate(TObject*) { ++Created; }
    // The bodies are empty, but the methods must exist: an event that names a method the root
    // lacks makes the reading fail.
    Q_INVOKABLE void ProbeClick(TObject*) {}
    Q_INVOKABLE void TimerTick(TObject*) {}
};

// Registers the classes while the program's globals are initialised, before main. Without it, a
// description that names them fails with "Class ... not found". The bool only gives the lambda
// something to initialise.
const bool classesRegistered = [] {
    vcl::RegisterClass(vcl::ClassOf<TStreamProbe>());
    vcl::RegisterClass(vcl::ClassOf<TStreamScratch>());
    return true;
}();

}  // namespace streaming_test

namespace {

using namespace vcl;
using streaming_test::TRoundTripRoot;
using streaming_test::TStreamProbe;
using streaming_test::TStreamRoot;
using streaming_test::TStreamScratch;

// The root has no owner, so the pointer alone decides its life, and the components it owns go with
// it.
std::unique_ptr<TStreamRoot> NewRoot() { return std::make_unique<TStreamRoot>(nullptr); }

// A root holding one probe with the given property lines (line 3 on).
String ProbeText(const String& lines) {
    return "object Root: TStreamRoot\n"
           "  object Probe1: TStreamProbe\n" +
           lines +
           "\n"
           "  end\n"
           "end\n";
}

class FormStreaming : public ::testing::Test {
protected:
    // Handles what the destroyed forms left in the event queue, so that it does not reach the next
    // test.
    void TearDown() override { corvane_test::DrainEvents(); }
};

// ---------------------------------------------------------------------------
// Reader

TEST_F(FormStreaming, ReadsValuesOfEveryKind) {
    // Each case turns the property into a string, so one table can cover numbers, sets, colours,
    // events' neighbours and fonts alike.
    struct Case {
        const char* line;
        std::function<String(TStreamProbe&)> read;
        String expected;
    };
    auto count = [](TStreamProbe& p) { return IntToStr(p.Count); };
    auto color = [](TStreamProbe& p) { return IntToStr(p.FillColor); };
    auto ratio = [](TStreamProbe& p) { return FloatToStr(p.Ratio); };
    auto text = [](TStreamProbe& p) { return p.Text; };
    auto styles = [](TStreamProbe& p) { return IntToStr(p.Styles.ToBits()); };
    // Some expected values are worked out. The set [fsBold, fsStrikeOut] has bits 0 and 3, so 1 +
    // 8 = 9. Size 10 at 96 dpi is 10 * 96 / 72 = 13.3 pixels, held as height -13. -2147483633 is
    // $8000000F read as a signed number, which is clBtnFace. #233 is the character U+00E9, two
    // bytes in UTF-8. Where a list or collection is skipped, the Count after it shows that reading
    // went on at the right place.
    const Case cases[] = {
        {"Count = 42", count, "42"},
        {"Count = -7", count, "-7"},
        {"Count = +7", count, "7"},
        {"Count = $7F", count, "127"},
        {"count = 5", count, "5"},  // names compare without regard to case
        {"FillColor = clBtnFace", color, IntToStr(clBtnFace)},
        {"FillColor = CLRED", color, IntToStr(clRed)},
        {"FillColor = $00FFFF", color, IntToStr(clYellow)},
        {"FillColor = $80000005", color, IntToStr(clWindow)},
        {"FillColor = -2147483633", color, IntToStr(clBtnFace)},
        {"Ratio = 1.5", ratio, "1.5"},
        {"Ratio = -2.5E3", ratio, "-2500"},
        {"Ratio = 3", ratio, "3"},
        {"Big = 9000000000", [](TStreamProbe& p) { return IntToStr(p.Big); }, "9000000000"},
        {"Checked = True", [](TStreamProbe& p) { return String(p.Checked ? "yes" : "no"); }, "yes"},
        {"Checked = false", [](TStreamProbe& p) { return String(p.Checked ? "yes" : "no"); }, "no"},
        {"Align = alClient", [](TStreamProbe& p) { return IntToStr(p.Align()); }, IntToStr(alClient)},
        {"Align = ALRIGHT", [](TStreamProbe& p) { return IntToStr(p.Align()); }, IntToStr(alRight)},
        {"Styles = [fsBold, fsStrikeOut]", styles, "9"},
        {"Styles = []", styles, "0"},
        {"Text = 'it''s'", text, "it's"},
        {"Text = 'a'#13#10'b'", text, "a\r\nb"},
        {"Text = #233't'#233", text, "\xC3\xA9t\xC3\xA9"},
        {"Text = 'caf\xC3\xA9'", text, "caf\xC3\xA9"},
        {"Text = ''", text, ""},
        {"Text = \n      'first' +\n      ' second'", text, "first second"},
        {"Data = { 0A1b ff\n 00 }", [](TStreamProbe& p) { return p.Data.toHex().toStdString(); }, "0a1bff00"},
        {"Font.Name = 'Arial'", [](TStreamProbe& p) { return p.Font().Name(); }, "Arial"},
        {"Font.Size = 10", [](TStreamProbe& p) { return IntToStr(p.Font().Height()); }, "-13"},
        {"Font.Color = clRed", [](TStreamProbe& p) { return IntToStr(p.Font().Color()); }, IntToStr(clRed)},
        {"Font.Style = [fsUnderline]", [](TStreamProbe& p) { return IntToStr(p.Font().Style().ToBits()); }, "4"},
        {"Font.Charset = ANSI_CHARSET", [](TStreamProbe& p) { return IntToStr(p.Font().Charset()); }, "0"},
        {"Left = 12", [](TStreamProbe& p) { return IntToStr(p.Left()); }, "12"},
        // Lists and item collections are read and left out.
        {"Items.Strings = (\n 'a'\n 'b')\n    Count = 1", count, "1"},
        {"Columns = <\n item\n Width = 5\n end\n item\n end>\n    Count = 2", count, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new root for each case, so a value left by one line cannot make the next one pass.
        auto root = NewRoot();
        ASSERT_NO_THROW(ReadComponentText(root.get(), ProbeText(String("    ") + c.line)));
        ASSERT_NE(root->Probe1, nullptr);
        EXPECT_EQ(c.read(*root->Probe1), c.expected);
    }
}

// A Qt program runs under the user's locale (Qt sets it at start-up), where
// the decimal separator may be a comma; a description's floats keep their
// point.
TEST_F(FormStreaming, ReadsFloatsWithAPointUnderACommaLocale) {
    // Puts the numeric locale back at the end of the test, also when an assertion leaves it early.
    // The name is copied into a string because a later setlocale may overwrite the buffer it
    // returned.
    struct TNumericLocale {
        std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        ~TNumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } restore;
    // The locale must be in force before the reading; if it is missing, the test fails instead of
    // passing under the point it started with.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
    // All three values are exact in binary, so they can be compared without a tolerance.
    const std::pair<const char*, double> cases[] = {{"1.5", 1.5}, {"-2.5E3", -2500.0}, {"0.125", 0.125}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        auto root = NewRoot();
        ASSERT_NO_THROW(ReadComponentText(root.get(), ProbeText(String("    Ratio = ") + text)));
        EXPECT_EQ(root->Probe1->Ratio, expected);
    }
}

TEST_F(FormStreaming, BuildsTheTreeWithNamesParentsFieldsAndLoading) {
    auto root = NewRoot();
    // The probe lies in the panel while the scratch component has no parent, so the text covers
    // nesting, a component that is not a control and alignment on two levels.
    ReadComponentText(root.get(),
                      "object Root: TStreamRoot\n"
                      "  Caption = 'Tree'\n"
                      "  object Panel1: TPanel\n"
                      "    Align = alTop\n"
                      "    object Probe1: TStreamProbe\n"
                      "      Align = alClient\n"
                      "    end\n"
                      "  end\n"
                      "  object Scratch1: TStreamScratch\n"
                      "    Value = 3\n"
                      "    Left = 8\n"  // a non-visual component's design position
                      "    Top = 16\n"
                      "  end\n"
                      "end\n");
    EXPECT_EQ(root->Name(), "Root");
    EXPECT_EQ(root->Caption(), "Tree");
    ASSERT_NE(root->Panel1, nullptr);
    ASSERT_NE(root->Probe1, nullptr);
    // Parent follows the nesting of the text. Ownership does not: the nested probe belongs to the
    // root as well.
    EXPECT_EQ(root->Panel1->Parent(), root.get());
    EXPECT_EQ(root->Probe1->Parent(), root->Panel1);
    // Everything is owned by the root.
    EXPECT_EQ(root->Probe1->Owner(), root.get());
    // Panel1, Probe1 and Scratch1: the nested probe is counted here because the root owns it
    // directly.
    EXPECT_EQ(root->ComponentCount(), 3);
    auto* scratch = dynamic_cast<TStreamScratch*>(root->FindComponent("Scratch1"));
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch->Value, 3);
    // Loaded ran on all, and alignment followed.
    EXPECT_TRUE(root->Probe1->LoadedRan);
    // Loading must have ended on the root and on its components, or they would go on behaving as
    // half read.
    EXPECT_FALSE(root->ComponentState().Contains(csLoading));
    EXPECT_FALSE(root->Probe1->ComponentState().Contains(csLoading));
    // 320 x 240 outer is 312 x 213 inside; the probe fills the panel
    // inside its one-pixel bevel.
    EXPECT_EQ(root->Panel1->BoundsRect(), Rect(0, 0, 312, 41));
    // The panel is 312 wide and 41 high; one pixel less on each side leaves a rectangle from (1,
    // 1) to (311, 40).
    EXPECT_EQ(root->Probe1->BoundsRect(), Rect(1, 1, 311, 40));
    // A freed component leaves no dangling field behind.
    delete root->Panel1;
    // Deleting the panel also takes the probe, its child, although the root owns that one; both
    // fields must be cleared.
    EXPECT_EQ(root->Panel1, nullptr);
    EXPECT_EQ(root->Probe1, nullptr);
    // A byte order mark before the text is no part of it.
    auto marked = NewRoot();
    // The three bytes are the UTF-8 byte order mark. The escape \xBF ends at the "o" of object
    // because that is no hexadecimal digit.
    ReadComponentText(marked.get(), "\xEF\xBB\xBFobject Marked: TStreamRoot\nend\n");
    EXPECT_EQ(marked->Name(), "Marked");
}

TEST_F(FormStreaming, InheritedObjectsChangeTheComponentsThereAre) {
    auto root = NewRoot();
    // The first reading creates the probe and sets two properties; the second names only one of
    // them, to show what becomes of the other.
    ReadComponentText(root.get(), ProbeText("    Count = 1\n    Note = 'first'"));
    TStreamProbe* probe = root->Probe1;
    ReadComponentText(root.get(),
                      "inherited Root: TStreamRoot\n"
                      "  inherited Probe1: TStreamProbe\n"
                      "    Count = 2\n"
                      "  end\n"
                      "end\n");
    // The same object as before: an inherited entry finds the component by name and does not
    // replace it, so pointers held elsewhere stay good.
    EXPECT_EQ(root->Probe1, probe);
    EXPECT_EQ(probe->Count, 2);
    // A property the second text does not mention keeps its earlier value.
    EXPECT_EQ(probe->Note, "first");
    EXPECT_EQ(root->ComponentCount(), 1);
}

TEST_F(FormStreaming, EventsAreBoundToThePublishedMethodsOfTheRoot) {
    auto root = NewRoot();
    // The two handlers spell their parameter type differently, so both spellings are looked up
    // here.
    ReadComponentText(root.get(), ProbeText("    OnClick = ProbeClick\n    OnChange = OtherClick"));
    TStreamProbe* probe = root->Probe1;
    EXPECT_EQ(probe->OnClick.MethodName(), "ProbeClick");
    // A click on the probe's widget runs the method.
    root->Show();
    // The form is shown first because QTest needs a visible widget to send the click to.
    QTest::mouseClick(probe->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    // Called directly with the root as sender, so that the two entries in Clicks differ and their
    // order can be checked.
    probe->OnChange(root.get());
    EXPECT_EQ(root->Clicks, (std::vector<TObject*>{probe, root.get()}));
}

TEST_F(FormStreaming, ReferencesAreFixedUpOnceTheTreeIsRead) {
    auto root = NewRoot();
    // Later is named before the reader has come to it, so the reference has to wait until the tree
    // is there. Root names the form itself, which is no component of its own list, and nil is no
    // reference.
    ReadComponentText(root.get(),
                      "object Root: TStreamRoot\n"
                      "  object Probe1: TStreamProbe\n"
                      "    Buddy = Later\n"
                      "  end\n"
                      "  object Panel1: TPanel\n"
                      "    object Later: TStreamProbe\n"
                      "      Buddy = nil\n"
                      "    end\n"
                      "    object Third: TStreamProbe\n"
                      "      Buddy = Root\n"
                      "    end\n"
                      "  end\n"
                      "end\n");
    auto* later = dynamic_cast<TStreamProbe*>(root->FindComponent("Later"));
    auto* third = dynamic_cast<TStreamProbe*>(root->FindComponent("Third"));
    ASSERT_NE(later, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(root->Probe1->Buddy, later);
    EXPECT_EQ(later->Buddy, nullptr);
    EXPECT_EQ(third->Buddy, root.get());
}

TEST_F(FormStreaming, WhatDoesNotHoldRaisesNamingTheLine) {
    struct Case {
        String text;
        String message;
    };
    const Case cases[] = {
        {"object Root: TStreamRoot\n  object X: TNoSuchClass\n  end\nend\n", "Class TNoSuchClass not found on line 2"},
        {ProbeText("    Foo = 1"), "Error reading Probe1.Foo: Property Foo does not exist on line 3"},
        {ProbeText("    Count.Foo = 1"), "Error reading Probe1.Count.Foo: Property Count.Foo does not exist on line 3"},
        {ProbeText("    Font.Foo = 1"), "Error reading Probe1.Font.Foo: Property Font.Foo does not exist on line 3"},
        {ProbeText("    Count = 'x'"), "Error reading Probe1.Count: Invalid property value on line 3"},
        {ProbeText("    Count = 99999999999"), "Error reading Probe1.Count: Invalid property value on line 3"},
        {ProbeText("    Count = 1.5"), "Error reading Probe1.Count: Invalid property value on line 3"},
        {ProbeText("    Text = Caption"), "Error reading Probe1.Text: Invalid property value on line 3"},
        {ProbeText("    Checked = Maybe"), "Error reading Probe1.Checked: Invalid property value on line 3"},
        {ProbeText("    Align = alSideways"), "Error reading Probe1.Align: Invalid property value on line 3"},
        {ProbeText("    Align = 2"), "Error reading Probe1.Align: Invalid property value on line 3"},
        {ProbeText("    FillColor = clPlaid"), "Error reading Probe1.FillColor: Invalid property value on line 3"},
        {ProbeText("    Styles = [fsBold, fsHuge]"), "Error reading Probe1.Styles: Invalid property value on line 3"},
        {ProbeText("    Font = 1"), "Error reading Probe1.Font: Invalid property value on line 3"},
        {ProbeText("    OnClick = NoSuchHandler"),
         "Error reading Probe1.OnClick: Method NoSuchHandler not found on line 3"},
        {ProbeText("    Buddy = Nobody"), "Error reading Probe1.Buddy: Component Nobody not found on line 3"},
        {ProbeText("    Buddy = 5"), "Error reading Probe1.Buddy: Invalid property value on line 3"},
        {"object Root: TStreamRoot\n  object WrongType: TStreamProbe\n  end\nend\n",
         "Error reading Root.WrongType: Field WrongType cannot hold a TStreamProbe on line 2"},
        {"object Root: TStreamRoot\n  object Probe1: TStreamProbe\n  end\n  object probe1: TStreamProbe\n  end\nend\n",
         "Error reading probe1: A component named probe1 already exists on line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto root = NewRoot();
        try {
            // Reaching the line after this means the text was accepted, which counts as a failure
            // without stopping the other cases. An exception of another kind passes the handler
            // and fails the test.
            ReadComponentText(root.get(), c.text);
            ADD_FAILURE() << "read without an error";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // What was read before the error stays, consistent.
        EXPECT_FALSE(root->ComponentState().Contains(csLoading));
        for (Integer i = 0; i < root->ComponentCount(); ++i)
            EXPECT_FALSE(root->Components(i)->ComponentState().Contains(csLoading));
    }
    // The component that failed goes; the field that held it is cleared.
    auto root = NewRoot();
    // Count is read without trouble before Foo fails, yet the probe is not kept half read: the
    // component is freed and its field is null again.
    EXPECT_THROW(ReadComponentText(root.get(), ProbeText("    Count = 1\n    Foo = 2")), EReadError);
    EXPECT_EQ(root->Probe1, nullptr);
    EXPECT_EQ(root->ComponentCount(), 0);
}

TEST_F(FormStreaming, MalformedTextRaisesCleanly) {
    // 10000 nested objects, far more than the reader allows. With one object to a line, the line
    // in the error is also the depth at which it stopped: 130.
    const String deepObjects = [] {
        String s;
        for (int i = 0; i < 10000; ++i) s += "object P: TPanel\n";
        for (int i = 0; i < 10000; ++i) s += "end\n";
        return s;
    }();
    const String deepLists =
        "object Root: TStreamRoot\n  Count = " + String(10000, '(') + String(10000, ')') + "\nend\n";
    struct Case {
        String text;
        String message;  // empty: any message naming a line
    };
    const Case cases[] = {
        {"", "'object' expected on line 1"},
        {"   \n\n", "'object' expected on line 3"},
        {"object", "Identifier expected on line 1"},
        {"object Root: TStreamRoot\n  Caption = 'x'\n", "'end' expected on line 3"},
        {"object Root: TStreamRoot\n  Caption = \n", "Property value expected on line 3"},
        {"object Root: TStreamRoot\nend\nend\n", "End of file expected on line 3"},
        {"object Root: TStreamRoot\n  Caption = 'abc\nend\n", "Unterminated string on line 2"},
        {"object Root: TStreamRoot\n  Caption = 'abc' +\nend\n", "String expected on line 3"},
        {"object Root: TStreamRoot\n  Tag = 99999999999999999999999\nend\n", "Invalid number on line 2"},
        {"object Root: TStreamRoot\n  Tag = $FFFFFFFFFFFFFFFFFF\nend\n", "Invalid number on line 2"},
        {"object Root: TStreamRoot\n  Tag = 1e999\nend\n", "Invalid number on line 2"},
        {"object Root: TStreamRoot\n  Tag = 12abc\nend\n", "Invalid number on line 2"},
        {"object Root: TStreamRoot\n  Caption = #99999999\nend\n", "Invalid string constant on line 2"},
        {"object Root: TStreamRoot\n  Caption = #55296\nend\n", "Invalid string constant on line 2"},
        {"object Root: TStreamRoot\n  Caption = #\nend\n", "Invalid string constant on line 2"},
        {"object Root: TStreamRoot\n  Data = { 0A1 }\nend\n", "Invalid binary value on line 2"},
        {"object Root: TStreamRoot\n  Data = { 0A1Z }\nend\n", "Invalid binary value on line 2"},
        {"object Root: TStreamRoot\n  Data = { 0A\n", "Invalid binary value on line 2"},
        {"object Root: TStreamRoot\n  Styles = [fsBold\nend\n", "']' expected on line 3"},
        {"object Root: TStreamRoot\n  Styles = [,]\nend\n", "Identifier expected on line 2"},
        {"object Root: TStreamRoot\n  Tag = @\nend\n", "Invalid character on line 2"},
        {"object Root: TStreamRoot\n  Tag = -x\nend\n", "Number expected on line 2"},
        {"object Root: TStreamRoot\n  Tag 5\nend\n", "'=' expected on line 2"},
        {"object Root: TStreamRoot\n  Items = (1 2\n", "Property value expected on line 3"},
        {"object Root: TStreamRoot\n  Items = < thing >\nend\n", "'item' expected on line 2"},
        {"object Root: TStreamRoot\n  5 = 5\nend\n", "Identifier expected on line 2"},
        {String("object Root: TStreamRoot\n  Tag = ") + '\0' + "\nend\n", "Invalid character on line 2"},
        {"object Root: TStreamRoot\n  Tag = \xC3\xA9\nend\n", "Invalid character on line 2"},
        {deepObjects, "Form description nested too deeply on line 130"},
        {deepLists, ""},
    };
    for (const Case& c : cases) {
        // Shortened, as the two deep texts would otherwise fill the output.
        SCOPED_TRACE(c.text.substr(0, 80));
        auto root = NewRoot();
        try {
            ReadComponentText(root.get(), c.text);
            ADD_FAILURE() << "read without an error";
        } catch (const EParserError& e) {
            // An empty expected message asks only for an error that names a line.
            if (c.message.empty())
                EXPECT_NE(e.Message().find(" on line "), String::npos) << e.Message();
            else
                EXPECT_EQ(e.Message(), c.message);
        }
        // Nothing may be left in the root. This matters most for the deep text, which opens many
        // panels before its error.
        EXPECT_EQ(root->ComponentCount(), 0);
    }
}

TEST_F(FormStreaming, NoMutationOfADescriptionMakesTheReaderFail) {
    // Uses most kinds of value, with skipped lists and collections too, so that edits at random
    // places reach many parts of the parser.
    const String valid = ProbeText(
        "    Count = -11\n    Ratio = 2.5\n    Text = 'a''b'#13'c' +\n      'd'\n    Styles = [fsBold]\n"
        "    Data = {0A1B}\n    Font.Name = 'Arial'\n    Buddy = Probe1\n    OnClick = ProbeClick\n"
        "    Items = ( 1 'x' [a] ( 2 ) )\n    Cols = < item\n Width = 1\n end >");
    {
        // The text must read as it stands; otherwise the refusals counted below would say nothing
        // about the edits.
        auto root = NewRoot();
        ASSERT_NO_THROW(ReadComponentText(root.get(), valid));
    }
    // Mostly characters that mean something to the parser, with two bytes that are not valid UTF-8
    // on their own. The array also holds the closing zero, which the "sizeof alphabet - 1" below
    // keeps out of the choice.
    const char alphabet[] = "'#$+-=:[](){}<>,.0123456789 \n\tabendobjectinheritedTFzZ\x80\xFF";
    std::mt19937 random(20240601);  // the same mutations in every run
    int read = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        String text = valid;
        // One to four edits a round: erase up to 8 characters, insert one, replace one, or copy a
        // piece of up to 39 characters to another place.
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
            const size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    // A count that runs past the end is cut off by erase, so a place near the end
                    // needs no special case.
                    text.erase(at, 1 + random() % 8);
                    break;
                case 1:
                    text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]);
                    break;
                case 2:
                    text[at] = alphabet[random() % (sizeof alphabet - 1)];
                    break;
                case 3:
                    text.insert(at, text.substr(random() % text.size(), random() % 40));
                    break;
            }
            // An erase can empty the text, and the next edit would then take a remainder by zero.
            if (text.empty()) text = "x";
        }
        // Each round reads into a new root, so components from an earlier text cannot clash with
        // the names in this one.
        auto root = NewRoot();
        try {
            ReadComponentText(root.get(), text);
            ++read;
        } catch (const Exception& e) {
            ++refused;
            // Being refused is a fair outcome, but the message must still name a line. Any
            // exception that is not an Exception gets past the handler and fails the test.
            EXPECT_NE(e.Message().find(" on line "), String::npos) << e.Message();
        }
    }
    // If no text were refused, the edits would not be reaching the error paths and the test would
    // show little.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(read + refused, 3000);
}

// ---------------------------------------------------------------------------
// Writer

TEST_F(FormStreaming, DefaultsAreLeftOutAndStoredRulesHonoured) {
    auto root = NewRoot();
    // The names are set by hand because no description gave them; the writer puts them after
    // "object", and the reader needs them to find the fields.
    root->SetName("Root");
    auto* probe = new TStreamProbe(root.get());
    probe->SetName("Probe1");
    probe->SetParent(root.get());
    // Whole texts are compared, so the order of the properties and the indentation are part of
    // what is checked. The text stops before the root's children, so that each expectation below
    // can add its own probe.
    const String rootText =
        "object Root: TStreamRoot\n"
        "  Left = 0\n"
        "  Top = 0\n"
        "  Width = 320\n"
        "  Height = 240\n"
        "  Color = clBtnFace\n"
        "  Font.Charset = DEFAULT_CHARSET\n"
        "  Font.Color = clWindowText\n"
        "  Font.Height = -11\n"
        "  Font.Name = 'MS Sans Serif'\n"
        "  Font.Style = []\n"
        "  OldCreateOrder = False\n"
        "  PixelsPerInch = 96\n"
        "  TextHeight = 13\n";
    // The bounds are written although nobody changed them. The closing "end" is left off here, so
    // that further properties can follow.
    const String plainProbe =
        "  object Probe1: TStreamProbe\n"
        "    Left = 0\n"
        "    Top = 0\n"
        "    Width = 50\n"
        "    Height = 20\n";
    EXPECT_EQ(WriteComponentText(root.get()), rootText + plainProbe + "  end\nend\n");

    // Values other than the defaults are written; the stored rules decide
    // about Secret (over 100 only), Hint (when not empty), Font (when not
    // the parent's) and Scratch (never).
    probe->Secret = 50;
    // Declared with STORED false, so even a value other than 0 stays out of the text.
    probe->Scratch = 7;
    probe->Note = "";
    probe->FillColor = clRed;
    probe->Checked = true;
    // The properties come in the order they are declared, Checked, Note, FillColor, and not in the
    // order they were assigned above.
    EXPECT_EQ(WriteComponentText(root.get()), rootText + plainProbe +
                                                  "    Checked = True\n"
                                                  "    Note = ''\n"
                                                  "    FillColor = clRed\n"
                                                  "  end\nend\n");
    probe->Secret = 101;
    probe->SetHint("Tip");
    // Giving the probe a font name ends its use of the parent's font. That is why ParentFont =
    // False appears below and the font is written in full, with the parts that still equal the
    // parent's.
    probe->Font().SetName("Arial");
    // A colour without a name is written as a decimal number: 0x123456 is 1193046.
    probe->FillColor = 0x123456;
    // Back at their defaults, Checked and Note must disappear from the text again.
    probe->Checked = false;
    probe->Note = "none";
    EXPECT_EQ(WriteComponentText(root.get()), rootText + plainProbe +
                                                  "    Hint = 'Tip'\n"
                                                  "    FillColor = 1193046\n"
                                                  "    ParentFont = False\n"
                                                  "    Font.Charset = DEFAULT_CHARSET\n"
                                                  "    Font.Color = clWindowText\n"
                                                  "    Font.Height = -11\n"
                                                  "    Font.Name = 'Arial'\n"
                                                  "    Font.Style = []\n"
                                                  "    Secret = 101\n"
                                                  "  end\nend\n");
    // What is written reads back into the same tree.
    const String written = WriteComponentText(root.get());
    auto again = NewRoot();
    ReadComponentText(again.get(), written);
    // Comparing the second text with the first covers each written property at once, without
    // listing them.
    EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(FormStreaming, WritesOnlyWhatIsStoredWithTheForm) {
    auto root = NewRoot();
    root->SetName("Root");
    auto* probe = new TStreamProbe(root.get());
    probe->SetName("Probe1");
    probe->SetParent(root.get());
    // Made by the probe for itself: owned by it, so not the form's.
    auto* inner = new TStreamProbe(probe);
    inner->SetName("Inner");
    // By its parent alone this probe would be written inside Probe1; its owner is what keeps it
    // out.
    inner->SetParent(probe);
    // Transient, though the form owns it.
    (new TStreamScratch(root.get()))->SetName("Scratch1");
    // The published field Probe1 is not a property to write; an event bound
    // in code has no name to write.
    root->Probe1 = probe;
    // A lambda has no method name, so there is nothing a description could say for it. OnChange is
    // bound by name and has to appear.
    probe->OnClick = TNotifyEvent([](TObject*) {});
    probe->OnChange = TNotifyEvent::ByName(root.get(), "ProbeClick");
    const String text = WriteComponentText(root.get());
    EXPECT_EQ(text.find("Inner"), String::npos) << text;
    EXPECT_EQ(text.find("Scratch1"), String::npos) << text;
    // Searched with the equals sign, since the line "object Probe1: TStreamProbe" holds the name
    // rightly.
    EXPECT_EQ(text.find("Probe1 = "), String::npos) << text;
    EXPECT_EQ(text.find("OnClick"), String::npos) << text;
    // The one positive check: without it, a writer that left out events altogether would pass.
    EXPECT_NE(text.find("    OnChange = ProbeClick\n"), String::npos) << text;
}

TEST_F(FormStreaming, ADescriptionReadAndWrittenComesOutAsItWent) {
    const TResource* resource = FindResource("FORM", "TROUNDTRIPROOT");
    // The resource is looked up by the class name in capitals. If it is not linked in, the test
    // stops here, before the form is made.
    ASSERT_NE(resource, nullptr);
    // Copied by range, so the length comes from the resource and not from a closing zero.
    const String original(resource->Data.begin(), resource->Data.end());
    auto root = std::make_unique<TRoundTripRoot>(nullptr);
    // The test does not call FormCreate itself, so a count of 1 means it ran during construction,
    // and only once.
    EXPECT_EQ(root->Created, 1);
    ASSERT_NE(root->Probe2, nullptr);
    EXPECT_EQ(root->Probe1->Buddy, root->Probe2);
    // The texts must match to the byte. The description therefore has to keep to the writer's own
    // form, in its order of properties, its indentation and the defaults it leaves out, or it
    // fails here although it reads well.
    EXPECT_EQ(WriteComponentText(root.get()), original);
}

}  // namespace

#include "FormStreamingTest.moc"
