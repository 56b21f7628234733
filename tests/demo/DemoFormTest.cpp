// The demonstration form driven as a person drives it: its buttons, its
// scroll bars, its timers and the layout of its two areas.
#include <gtest/gtest.h>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <vector>

#include "tests/demo/DemoFixture.h"

namespace corvane_test {
namespace {

// Captions and enabled states of the five buttons.
struct Buttons {
    std::string data, clear, random, one, two;
    bool clearEnabled, randomEnabled;
    bool operator==(const Buttons&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Buttons& b) {
    return os << "{" << b.data << " | " << b.clear << (b.clearEnabled ? " on" : " off") << " | " << b.random
              << (b.randomEnabled ? " on" : " off") << " | " << b.one << " | " << b.two << "}";
}

Buttons ButtonsOf(const TForm1* f) {
    return {f->btnData->Caption(), f->btnClear->Caption(), f->btnRandom->Caption(), f->btn1->Caption(),
            f->btn2->Caption(),    f->btnClear->Enabled(), f->btnRandom->Enabled()};
}

QTimer* PlatformTimer(vcl::TTimer* timer) { return timer->findChild<QTimer*>(); }

using DemoStart = DemoForm;

TEST_F(DemoStart, ShowsTheDesignedFormWithOnlyTheCreateButtonsEnabled) {
    Start();
    EXPECT_EQ(form->Caption(), "Corvane demo");
    EXPECT_EQ(form->ClientWidth(), 342);
    EXPECT_EQ(form->ClientHeight(), 275);
    EXPECT_EQ(form->Label1->Caption(), "100");
    EXPECT_EQ(form->Label2->Caption(), "6");
    EXPECT_EQ(ButtonsOf(form), (Buttons{"Create data", "Clear data", "Random", "Create 1", "Create 2", false, false}));
    EXPECT_TRUE(form->btnData->Enabled());
    EXPECT_TRUE(form->btn1->Enabled());
    EXPECT_TRUE(form->btn2->Enabled());
    EXPECT_FALSE(form->btn1->Hint().empty()) << "the top area's button explains itself";
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_FALSE(form->Timer2->Enabled());
    EXPECT_EQ(form->Data(), nullptr);
    EXPECT_EQ(form->Area1(), nullptr);
    EXPECT_EQ(form->Area2(), nullptr);

    // Without a data component a scroll bar moves only its label.
    DragScrollBar(form->ScrollBar1, 45);
    DragScrollBar(form->ScrollBar2, 45);
    EXPECT_EQ(form->Label1->Caption(), "45");
    EXPECT_EQ(form->Label2->Caption(), "4.5");
    EXPECT_EQ(form->Data(), nullptr);
    // Clicks on disabled buttons do nothing.
    ClickButton(form->btnRandom);
    ClickButton(form->btnClear);
    EXPECT_FALSE(form->Timer1->Enabled());
    Close();
    EXPECT_EQ(Settings(), "") << "nothing to save, nothing written";
}

using DemoButtons = DemoForm;

TEST_F(DemoButtons, CreateDataRandomAndFreeDataSwitchCaptionsStatesAndTimers) {
    Start();
    ClickButton(form->btnData);
    EXPECT_EQ(ButtonsOf(form), (Buttons{"Free data", "Clear data", "Random", "Create 1", "Create 2", true, true}));
    ASSERT_NE(form->Data(), nullptr);
    TValueData* data = form->Data();
    ASSERT_EQ(data->CountItems(), 2);
    const TValueItem first = data->GetItem(1);
    const TValueItem second = data->GetItem(2);
    EXPECT_EQ(first.Caption, "First");
    EXPECT_EQ(first.Hint, "This is the first item");
    EXPECT_EQ(first.DisplayFormat, "%3.0f");
    EXPECT_EQ(second.Caption, "Second");
    EXPECT_EQ(second.DisplayFormat, "%2.1f");
    // A first run has no settings file: the items keep the default scale
    // and options, so their cells show bars and graphs.
    for (const TValueItem& item : {first, second}) {
        EXPECT_EQ(item.Minimum, 0.0);
        EXPECT_EQ(item.Maximum, 200.0);
        EXPECT_EQ(item.Step, 25.0);
        EXPECT_EQ(int(item.Options.ToBits()), 191);
    }
    EXPECT_EQ(first.Value, 0.0) << "the scroll bar's position is not fed at creation";

    ClickButton(form->btnRandom);
    EXPECT_EQ(form->btnRandom->Caption(), "Manual");
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_TRUE(form->Timer2->Enabled());
    ASSERT_NE(PlatformTimer(form->Timer1), nullptr);
    EXPECT_TRUE(PlatformTimer(form->Timer1)->isActive());
    EXPECT_EQ(PlatformTimer(form->Timer1)->interval(), 100);
    EXPECT_EQ(PlatformTimer(form->Timer2)->interval(), 125);
    ClickButton(form->btnRandom);
    EXPECT_EQ(form->btnRandom->Caption(), "Random");
    EXPECT_FALSE(PlatformTimer(form->Timer1)->isActive());
    EXPECT_FALSE(PlatformTimer(form->Timer2)->isActive());

    // Freeing the data component while the timers run stops them.
    ClickButton(form->btnRandom);
    ClickButton(form->btnData);
    EXPECT_EQ(ButtonsOf(form), (Buttons{"Create data", "Clear data", "Random", "Create 1", "Create 2", false, false}));
    EXPECT_EQ(form->Data(), nullptr);
    EXPECT_FALSE(PlatformTimer(form->Timer1)->isActive());
    EXPECT_FALSE(PlatformTimer(form->Timer2)->isActive());

    // The buttons of the areas are independent of the data component.
    ClickButton(form->btn1);
    ClickButton(form->btn2);
    EXPECT_EQ(ButtonsOf(form), (Buttons{"Create data", "Clear data", "Random", "Free 1", "Free 2", false, false}));
    ClickButton(form->btn1);
    EXPECT_EQ(form->btn1->Caption(), "Create 1");
    EXPECT_EQ(form->Area1(), nullptr);
}

// Each move of a scroll bar, by drag or by key, sets its label and feeds
// its item one sample; a key that cannot move the bar feeds nothing.
TEST_F(DemoButtons, ScrollBarMovesSetTheLabelAndFeedTheItem) {
    Start();
    ClickButton(form->btnData);
    TValueData* data = form->Data();
    enum How { Drag, Key };
    struct Move {
        int bar;
        How how;
        int arg;
        int position;
        const char* label;
        double value;
        bool fed;
    };
    const Move moves[] = {
        {1, Drag, 45, 45, "45", 45.0, true},
        {1, Key, Qt::Key_Right, 46, "46", 46.0, true},
        {1, Key, Qt::Key_Left, 45, "45", 45.0, true},
        {1, Key, Qt::Key_PageDown, 65, "65", 65.0, true},
        {1, Key, Qt::Key_End, 200, "200", 200.0, true},
        {1, Key, Qt::Key_End, 200, "200", 200.0, false},
        {1, Drag, 250, 200, "200", 200.0, false},
        {1, Key, Qt::Key_Home, 0, "0", 0.0, true},
        {2, Drag, 45, 45, "4.5", 4.5, true},
        {2, Key, Qt::Key_PageUp, 35, "3.5", 3.5, true},
        {2, Key, Qt::Key_Left, 34, "3.4", 3.4, true},
        {2, Key, Qt::Key_Home, 20, "2", 2.0, true},
        {2, Key, Qt::Key_Home, 20, "2", 2.0, false},
        {2, Key, Qt::Key_End, 100, "10", 10.0, true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(::testing::Message() << "bar " << m.bar << (m.how == Drag ? " drag " : " key ") << m.arg);
        vcl::TScrollBar* bar = m.bar == 1 ? form->ScrollBar1 : form->ScrollBar2;
        vcl::TLabel* label = m.bar == 1 ? form->Label1 : form->Label2;
        vcl::TLabel* otherLabel = m.bar == 1 ? form->Label2 : form->Label1;
        const int id = m.bar;
        const TValueItem before = data->GetItem(id);
        const TValueItem otherBefore = data->GetItem(3 - id);
        const std::string otherCaption = otherLabel->Caption();
        if (m.how == Drag)
            DragScrollBar(bar, m.arg);
        else
            PressKey(bar, m.arg);
        EXPECT_EQ(bar->Position(), m.position);
        EXPECT_EQ(static_cast<QScrollBar*>(bar->Widget())->value(), m.position) << "the thumb shows the position";
        EXPECT_EQ(label->Caption(), m.label);
        const TValueItem after = data->GetItem(id);
        if (m.fed) {
            EXPECT_DOUBLE_EQ(after.Value, m.value);
            EXPECT_DOUBLE_EQ(after.History[24], m.value);
            EXPECT_EQ(after.History[23], before.History[24]) << "the history moved on by one sample";
        } else {
            EXPECT_EQ(after.History, before.History) << "no sample";
        }
        EXPECT_EQ(data->GetItem(3 - id).History, otherBefore.History) << "the other item is not fed";
        EXPECT_EQ(otherLabel->Caption(), otherCaption);
    }
}

// A sample repaints the cells that show its item, in every area bound to
// the data component, at once; cells of the other item stay as they were.
TEST_F(DemoButtons, AScrollBarMoveRepaintsTheCellsOfItsItem) {
    WriteSettings("[Area1]\nItems=0.1 0.2\n[Area2]\nItems=0.1\n");
    Start();
    ClickButton(form->btnData);
    ClickButton(form->btn1);
    ClickButton(form->btn2);
    ASSERT_EQ(LayoutOf(form->Area1()), "0.1 0.2");
    ASSERT_EQ(LayoutOf(form->Area2()), "0.1");
    const TValueCell* first1 = form->Area1()->Rows(0)->Cells(0);
    const TValueCell* second = form->Area1()->Rows(0)->Cells(1);
    const TValueCell* first2 = form->Area2()->Rows(0)->Cells(0);
    const QImage a = Picture(first1), b = Picture(second), c = Picture(first2);
    DragScrollBar(form->ScrollBar1, 150);
    EXPECT_NE(Picture(first1), a);
    EXPECT_NE(Picture(first2), c);
    EXPECT_EQ(Picture(second), b);
    const QImage b2 = Picture(second);
    DragScrollBar(form->ScrollBar2, 90);
    EXPECT_NE(Picture(second), b2);
}

TEST_F(DemoButtons, ClearDataForgetsTheSamplesOfBothItems) {
    Start();
    ClickButton(form->btnData);
    DragScrollBar(form->ScrollBar1, 150);
    DragScrollBar(form->ScrollBar2, 80);
    ClickButton(form->btnClear);
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        const TValueItem item = form->Data()->GetItem(id);
        EXPECT_EQ(item.Value, 0.0);
        for (double sample : item.History) EXPECT_EQ(sample, -1.0);
    }
    EXPECT_EQ(form->Label1->Caption(), "150") << "the scroll bars stay where they are";
    EXPECT_EQ(form->ScrollBar1->Position(), 150);
}

// Each area takes (Panel2's client height - 8) div 2, whether it is alone
// or not: area 1 at the top of the panel's inner rectangle, area 2 at its
// bottom. The designed Panel2 is 204 high with two bevels of 2 pixels.
TEST_F(DemoButtons, EachAreaTakesHalfOfTheInnerHeightOfPanel2) {
    Start();
    ASSERT_EQ(form->Panel2->ClientHeight(), 204);
    struct Step {
        vcl::TButton* TForm1::*button;
        int formHeight;  // 0: leave the size alone
        bool one, two;
        int height;
        const char* why;
    };
    const Step steps[] = {
        {&TForm1::btn1, 0, true, false, 98, "area 1 alone takes the top half"},
        {&TForm1::btn2, 0, true, true, 98, "both areas"},
        {&TForm1::btn1, 0, false, true, 98, "area 2 alone takes the bottom half"},
        {nullptr, 402, false, true, 148, "a taller form: Panel2 is 304 high"},
        {&TForm1::btn1, 0, true, true, 148, "a new area takes the current share"},
        {nullptr, 302, true, true, 98, "back to the designed size"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        if (s.button) ClickButton(form->*s.button);
        if (s.formHeight) form->SetBounds(form->Left(), form->Top(), form->Width(), s.formHeight);
        Drain();
        ASSERT_EQ(form->Area1() != nullptr, s.one);
        ASSERT_EQ(form->Area2() != nullptr, s.two);
        const int panel = form->Panel2->Height();
        if (TCorvane* a = form->Area1()) {
            EXPECT_EQ(a->Height(), s.height);
            EXPECT_EQ(a->Top(), 4);
        }
        if (TCorvane* a = form->Area2()) {
            EXPECT_EQ(a->Height(), s.height);
            EXPECT_EQ(a->Top() + a->Height(), panel - 4);
        }
    }
}

// The timers' ticks, through the handlers the form description wires to
// them: each moves its scroll bar by a step of -25..+24 (-10..+9), clamped
// at the ends; a tick that leaves the bar where it was feeds no sample.
TEST_F(DemoButtons, ATickMovesItsBarWithinItsStepClampedAndFeedsOnlyAChange) {
    Start();
    ClickButton(form->btnData);
    TValueData* data = form->Data();
    struct Case {
        int bar;
        int start;
        int low, high;  // where one tick can leave the bar
        bool canStay;   // some steps leave it where it was
        const char* why;
    };
    const Case cases[] = {
        {1, 200, 175, 200, true, "scroll bar 1 at its maximum"}, {1, 0, 0, 24, true, "scroll bar 1 at its minimum"},
        {1, 100, 75, 124, false, "scroll bar 1 in the middle"},  {2, 100, 90, 100, true, "scroll bar 2 at its maximum"},
        {2, 20, 20, 29, true, "scroll bar 2 at its minimum"},    {2, 60, 50, 69, false, "scroll bar 2 in the middle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        vcl::TScrollBar* bar = c.bar == 1 ? form->ScrollBar1 : form->ScrollBar2;
        vcl::TTimer* timer = c.bar == 1 ? form->Timer1 : form->Timer2;
        ASSERT_TRUE(timer->OnTimer());
        const double scale = c.bar == 1 ? 1.0 : 10.0;
        int stayed = 0, moved = 0;
        for (int tick = 0; tick < 40; ++tick) {
            DragScrollBar(bar, c.start);
            const TValueItem before = data->GetItem(c.bar);
            timer->OnTimer()(timer);
            const int position = bar->Position();
            EXPECT_GE(position, c.low);
            EXPECT_LE(position, c.high);
            const TValueItem after = data->GetItem(c.bar);
            if (position == c.start) {
                ++stayed;
                EXPECT_EQ(after.History, before.History) << "a tick that moved nothing fed a sample";
            } else {
                ++moved;
                EXPECT_DOUBLE_EQ(after.Value, position / scale);
                EXPECT_EQ(after.History[23], before.History[24]);
            }
        }
        EXPECT_GT(moved, 0);
        if (c.canStay) {
            EXPECT_GT(stayed, 0) << "the bar never stayed at its end";
        }
    }
}

// With Random on, the real timers move both bars and feed both items until
// Manual stops them.
TEST_F(DemoButtons, RandomModeFeedsBothItemsFromTheRealTimersUntilManual) {
    Start();
    ClickButton(form->btnData);
    std::vector<int> positions1{form->ScrollBar1->Position()};
    std::vector<int> positions2{form->ScrollBar2->Position()};
    auto* bar1 = static_cast<QScrollBar*>(form->ScrollBar1->Widget());
    auto* bar2 = static_cast<QScrollBar*>(form->ScrollBar2->Widget());
    QObject::connect(bar1, &QScrollBar::valueChanged, bar1, [&](int v) { positions1.push_back(v); });
    QObject::connect(bar2, &QScrollBar::valueChanged, bar2, [&](int v) { positions2.push_back(v); });
    ClickButton(form->btnRandom);
    EXPECT_TRUE(QTest::qWaitFor([&] { return positions1.size() > 4 && positions2.size() > 4; }, 20000));
    ClickButton(form->btnRandom);
    EXPECT_EQ(form->btnRandom->Caption(), "Random");
    for (size_t i = 1; i < positions1.size(); ++i) {
        EXPECT_GE(positions1[i] - positions1[i - 1], -25);
        EXPECT_LE(positions1[i] - positions1[i - 1], 24);
    }
    for (size_t i = 1; i < positions2.size(); ++i) {
        EXPECT_GE(positions2[i] - positions2[i - 1], -10);
        EXPECT_LE(positions2[i] - positions2[i - 1], 9);
    }
    const TValueItem first = form->Data()->GetItem(1);
    const TValueItem second = form->Data()->GetItem(2);
    EXPECT_EQ(first.Value, form->ScrollBar1->Position());
    EXPECT_DOUBLE_EQ(second.Value, form->ScrollBar2->Position() / 10.0);
    EXPECT_EQ(form->Label1->Caption(), std::to_string(form->ScrollBar1->Position()));
    // Every move was a sample: the newest history entries are the last moves.
    const size_t n = std::min<size_t>(positions1.size() - 1, 25);
    for (size_t k = 0; k < n; ++k) EXPECT_EQ(first.History[24 - k], positions1[positions1.size() - 1 - k]);
}

}  // namespace
}  // namespace corvane_test
