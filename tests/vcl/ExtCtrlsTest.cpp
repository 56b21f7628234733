/*
 * Checks how bevels are drawn and when timers run. The bevel tests grab a shown window into an
 * image and compare single pixels with the system colours. The timer tests reach the QTimer inside
 * a TTimer to see whether it is active, or run a local event loop and count ticks. The loops end
 * by a tick count, with a long single shot that turns a hang into a failure.
 */
#include <gtest/gtest.h>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "tests/support/TestSupport.h"
#include "vcl/controls/ExtCtrls.h"

namespace {

using namespace vcl;

// Gives each test a shown window of 200 x 100 as the parent of its bevels.
class Bevels : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 200, 100);
        window->Show();
    }
    // The window is destroyed before the events are drained, so what its destruction leaves in the
    // queue is dealt with before the next test starts.
    void TearDown() override {
        window.reset();
        corvane_test::DrainEvents();
    }
    std::unique_ptr<TWinControl> window;
};

TEST_F(Bevels, EachShapeDrawsItsEdgesInTheStylesColours) {
    const std::uint32_t shadow = ColorToPixel(clBtnShadow);
    const std::uint32_t light = ColorToPixel(clBtnHighlight);
    const std::uint32_t face = ColorToPixel(clBtnFace);
    // The three colours must differ, or a probe would pass whichever of them was drawn.
    ASSERT_NE(shadow, light);
    ASSERT_NE(shadow, face);
    ASSERT_NE(light, face);
    struct Probe {
        // Coordinates may lie outside the bevel: for the top line, x = -1 and x = 100 are the
        // window's pixels just left and right of it, which must keep the face colour.
        int x, y;      // in the bevel, which sits at (10, 10), 100 x 40
        bool lowered;  // expected colour for a lowered bevel; raised swaps
        bool untouched;
    };
    struct Case {
        TBevelShape shape;
        const char* name;
        std::vector<Probe> probes;
    };
    // lowered: first colour shadow, second highlight
    const Case cases[] = {
        {bsTopLine,
         "top line",
         {{0, 0, true, false},
          {99, 0, true, false},
          {50, 1, false, false},
          {50, 2, false, true},
          {-1, 0, false, true},
          {100, 0, false, true}}},
        {bsBottomLine, "bottom line", {{0, 38, true, false}, {99, 39, false, false}, {50, 37, false, true}}},
        {bsLeftLine, "left line", {{0, 0, true, false}, {1, 39, false, false}, {2, 20, false, true}}},
        {bsRightLine, "right line", {{98, 0, true, false}, {99, 39, false, false}, {97, 20, false, true}}},
        {bsBox,
         "box",
         {{0, 39, true, false},
          {98, 0, true, false},
          {99, 0, false, false},
          {1, 39, false, false},
          {50, 20, false, true}}},
        {bsFrame,
         "frame",
         {{0, 0, true, false},
          {1, 1, false, false},
          {99, 39, false, false},
          {98, 38, true, false},
          {50, 20, false, true}}},
        {bsSpacer, "spacer", {{0, 0, false, true}, {99, 39, false, true}}},
    };
    // Each shape is drawn in both styles from one table, since raising a bevel only swaps its two
    // colours.
    for (bool lowered : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (lowered ? " lowered" : " raised"));
            auto* bevel = new TBevel(window.get());
            bevel->SetParent(window.get());
            bevel->SetBounds(10, 10, 100, 40);
            bevel->SetShape(c.shape);
            bevel->SetStyle(lowered ? bsLowered : bsRaised);
            // The conversion gives pixels in one 32-bit layout whatever the platform's pixmap
            // uses, so they can be compared with ColorToPixel directly.
            const QImage image = window->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const Probe& p : c.probes) {
                SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
                // For the probe {50, 1, false, false} of the top line, a lowered bevel gives false
                // == true, so the highlight is expected; a raised one gives false == false, so the
                // shadow. An untouched probe expects the face in either style.
                const std::uint32_t expected = p.untouched ? face : ((p.lowered == lowered) ? shadow : light);
                EXPECT_EQ(image.pixel(10 + p.x, 10 + p.y), expected);
            }
            // The next bevel takes the same place in the same window, and this one would show
            // through at its untouched probes.
            delete bevel;
        }
    }
}

TEST_F(Bevels, AnAlignedTopLineSpansItsParent) {
    auto* bevel = new TBevel(window.get());
    bevel->SetParent(window.get());
    // Set 10 wide and 4 high; alignment to the top must replace the width with the parent's 200
    // and keep the height.
    bevel->SetBounds(0, 0, 10, 4);
    bevel->SetAlign(alTop);
    bevel->SetShape(bsTopLine);
    EXPECT_EQ(bevel->BoundsRect(), Rect(0, 0, 200, 4));
    const QImage image = window->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Column 199 is the last of the window, so the line is seen to reach the far edge in both of
    // its rows.
    EXPECT_EQ(image.pixel(199, 0), ColorToPixel(clBtnShadow));
    EXPECT_EQ(image.pixel(199, 1), ColorToPixel(clBtnHighlight));
}

// ---------------------------------------------------------------------------
// Timer

class Timers : public ::testing::Test {
protected:
    void TearDown() override { corvane_test::DrainEvents(); }
    // Finds the QTimer among the timer's child objects; the result is null if there is none.
    static QTimer* Engine(TTimer& timer) { return timer.findChild<QTimer*>(); }
};

TEST_F(Timers, RunsOnlyWhenEnabledWithAnIntervalAndAHandler) {
    struct Case {
        const char* what;
        bool enabled;
        int interval;
        bool handler;
        bool running;
    };
    // Each row after the first changes one setting of the running case, so a failure points to the
    // condition that was missed.
    const Case cases[] = {
        {"all set", true, 100, true, true},      {"disabled", false, 100, true, false},
        {"interval 0", true, 0, true, false},    {"negative interval", true, -5, true, false},
        {"no handler", true, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTimer timer(nullptr);
        timer.SetEnabled(c.enabled);
        timer.SetInterval(c.interval);
        if (c.handler) timer.SetOnTimer(TNotifyEvent([](TObject*) {}));
        ASSERT_NE(Engine(timer), nullptr);
        EXPECT_EQ(Engine(timer)->isActive(), c.running);
        // The interval is compared only for a running timer; 0 and -5 need not reach the QTimer.
        if (c.running) {
            EXPECT_EQ(Engine(timer)->interval(), c.interval);
        }
    }
}

TEST_F(Timers, ChangesStopAndStartTheCount) {
    TTimer timer(nullptr);
    // A new timer is enabled with an interval of 1000, so the handler is all it lacks to run.
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    timer.SetOnTimer(TNotifyEvent([](TObject*) {}));
    QTimer* engine = Engine(timer);
    EXPECT_TRUE(engine->isActive());
    timer.SetInterval(125);
    EXPECT_TRUE(engine->isActive());
    EXPECT_EQ(engine->interval(), 125);
    timer.SetInterval(0);
    EXPECT_FALSE(engine->isActive());
    // With a valid interval back in place, the stop that follows can come only from disabling the
    // timer.
    timer.SetInterval(100);
    timer.SetEnabled(false);
    EXPECT_FALSE(engine->isActive());
    timer.SetEnabled(true);
    EXPECT_TRUE(engine->isActive());
    timer.SetOnTimer(nullptr);
    EXPECT_FALSE(engine->isActive());
}

TEST_F(Timers, TicksArriveInsideALocalModalLoop) {
    TTimer timer(nullptr);
    timer.SetInterval(1);
    QEventLoop loop;
    int ticks = 0;
    // The third tick quits the loop with result 0, while the safety net leaves it with 1, so the
    // result tells which of them ended it.
    timer.SetOnTimer(TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 3) loop.quit();
    }));
    // Only a safety net, should the ticks never come.
    QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Timers, ADesignedTimerFiresNothing) {
    TTimer timer(nullptr);
    // Designing is set before the interval and the handler, so the timer is in design mode by the
    // time it has what it needs to run.
    timer.SetDesigning(true);
    timer.SetInterval(1);
    int ticks = 0;
    timer.SetOnTimer(TNotifyEvent([&](TObject*) { ++ticks; }));
    // A second, running timer tells when several ticks of the first have
    // been due.
    TTimer clock(nullptr);
    // The clock has the same interval as the designed timer, so five ticks of it give the other
    // ample time to fire.
    clock.SetInterval(1);
    QEventLoop loop;
    int clockTicks = 0;
    clock.SetOnTimer(TNotifyEvent([&](TObject*) {
        if (++clockTicks == 5) loop.quit();
    }));
    QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(ticks, 0);
}

TEST(TimersPublished, OnTimerIsSetByName) {
    TTimer timer(nullptr);
    // setProperty returns true only for a declared property; an unknown name would make a dynamic
    // one and return false. With the default interval, the handler alone then starts the timer.
    EXPECT_TRUE(timer.setProperty("OnTimer", QVariant::fromValue(TNotifyEvent([](TObject*) {}))));
    EXPECT_TRUE(timer.findChild<QTimer*>()->isActive());
}

}  // namespace
