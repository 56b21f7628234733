/*
 * Checks how a TBitBtn turns its Kind into a modal result, default and cancel keys, a caption and
 * a glyph, and which of these survive a later change. The fixture supplies a shown window that
 * owns and parents the buttons, so those a test does not delete go with it. Setting a kind
 * directly replaces the caption, while between BeginLoading and EndLoading a caption that was set
 * stays. The key test needs that window active, and the last test does without one.
 */
#include <gtest/gtest.h>
#include <QIcon>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "tests/support/TestSupport.h"
#include "vcl/controls/Buttons.h"

namespace {

using namespace vcl;

class BitButtons : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 300, 100);
        window->Show();
    }
    // The window goes first and the events are drained after it, so that what its end leaves in
    // the queue is handled before the next test starts.
    void TearDown() override {
        window.reset();
        corvane_test::DrainEvents();
    }
    // Owner and parent are set separately: the owner given to the constructor frees the button,
    // the parent is where it is shown.
    TBitBtn* Make() {
        auto* button = new TBitBtn(window.get());
        button->SetParent(window.get());
        button->SetBounds(82, 4, 75, 25);
        return button;
    }
    std::unique_ptr<TWinControl> window;
};

TEST_F(BitButtons, EachKindGivesItsResultKeysCaptionAndGlyph) {
    struct Case {
        TBitBtnKind kind;
        TModalResult result;
        bool isDefault, isCancel;
        const char* caption;
    };
    const Case cases[] = {
        {bkOK, mrOk, true, false, "OK"},
        {bkCancel, mrCancel, false, true, "Cancel"},
        {bkHelp, mrNone, false, false, "&Help"},
        {bkYes, mrYes, true, false, "&Yes"},
        {bkNo, mrNo, false, true, "&No"},
        {bkClose, mrNone, false, false, "&Close"},
        {bkAbort, mrAbort, false, false, "Abort"},
        {bkRetry, mrRetry, false, false, "&Retry"},
        {bkIgnore, mrIgnore, false, false, "&Ignore"},
        {bkAll, mrAll, false, false, "&All"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TBitBtn* button = Make();
        // A caption that matches no kind, so that the expected one can only have come from
        // SetKind.
        button->SetCaption("something else");
        button->SetKind(c.kind);
        EXPECT_EQ(button->ModalResult(), c.result);
        EXPECT_EQ(button->Default(), c.isDefault);
        EXPECT_EQ(button->Cancel(), c.isCancel);
        EXPECT_EQ(button->Caption(), c.caption);
        EXPECT_FALSE(static_cast<QPushButton*>(button->Widget())->icon().isNull());
        // What the kind implies is not written with the form.
        EXPECT_FALSE(button->IsCustom());
        EXPECT_FALSE(button->IsCustomCaption());
        delete button;
    }
}

TEST_F(BitButtons, BackToCustomDropsTheGlyphAndKeepsTheRest) {
    TBitBtn* button = Make();
    button->SetKind(bkOK);
    // Custom implies nothing, so the result and the default key left over from bkOK now count as
    // the button's own settings, and IsCustom turns true.
    button->SetKind(bkCustom);
    EXPECT_TRUE(static_cast<QPushButton*>(button->Widget())->icon().isNull());
    EXPECT_EQ(button->ModalResult(), mrOk);
    EXPECT_TRUE(button->Default());
    EXPECT_TRUE(button->IsCustom());
}

TEST_F(BitButtons, TheFormsCaptionWinsOverTheKindsInEitherOrder) {
    // "&Cancel" differs from the kind's own "Cancel" by the ampersand alone, which is enough to
    // make it a custom caption. Form data may give the two properties in either order, so both are
    // tried.
    for (bool captionFirst : {true, false}) {
        SCOPED_TRACE(captionFirst);
        TBitBtn* button = Make();
        button->BeginLoading();
        if (captionFirst) button->SetCaption("&Cancel");
        button->SetKind(bkCancel);
        if (!captionFirst) button->SetCaption("&Cancel");
        button->EndLoading();
        EXPECT_EQ(button->Caption(), "&Cancel");
        EXPECT_TRUE(button->IsCustomCaption());
        EXPECT_EQ(button->ModalResult(), mrCancel);
        EXPECT_TRUE(button->Cancel());
        delete button;
    }
}

TEST_F(BitButtons, EscClicksTheCancelKindAndEnterTheOkKind) {
    TBitBtn* cancel = Make();
    cancel->SetKind(bkCancel);
    TBitBtn* ok = Make();
    // Make places every button at 82. Moved to 1 and 75 wide, this one ends at 76 and does not
    // overlap the other.
    ok->SetLeft(1);
    ok->SetKind(bkOK);
    int cancelClicks = 0, okClicks = 0;
    cancel->OnClick = TNotifyEvent([&](TObject*) { ++cancelClicks; });
    ok->OnClick = TNotifyEvent([&](TObject*) { ++okClicks; });
    // The keys come from a control that is not a button (a focused button
    // takes Enter for itself).
    auto* edit = new TEdit(window.get());
    edit->SetParent(window.get());
    edit->SetBounds(200, 4, 60, 21);
    // Focus and the default and cancel keys depend on an active window, so the test waits for
    // activation before it sets the focus.
    window->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
    // Qt::Key_Enter is the key of the keypad, hence the modifier; the main one is Qt::Key_Return.
    QTest::keyClick(edit->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(okClicks, 1);
}

TEST(BitButtonsPublished, KindIsWrittenByName) {
    TBitBtn button(nullptr);
    // The value arrives as the enumerator's name in a string, and Kind() shows that it was turned
    // into the enumerator.
    EXPECT_TRUE(button.setProperty("Kind", QVariant("bkOK")));
    EXPECT_EQ(button.Kind(), bkOK);
    EXPECT_TRUE(button.setProperty("NumGlyphs", 2));
    EXPECT_EQ(button.NumGlyphs(), 2);
}

}  // namespace
