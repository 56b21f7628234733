#include <gtest/gtest.h>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

#include "tests/support/TestSupport.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/Menus.h"

namespace {

using namespace vcl;

class ControlTree : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 400, 300);
        window->Show();
    }
    void TearDown() override {
        window.reset();
        corvane_test::DrainEvents();
    }
    TPanel* Child(TAlign align, int w, int h) {
        auto* p = new TPanel(window.get());
        p->SetParent(window.get());
        p->SetBounds(0, 0, w, h);
        p->SetAlign(align);
        return p;
    }
    std::unique_ptr<TWinControl> window;
};

TEST_F(ControlTree, AlignmentStacksInChildOrder) {
    TPanel* top1 = Child(alTop, 10, 30);
    TPanel* bottom1 = Child(alBottom, 10, 40);
    TPanel* top2 = Child(alTop, 10, 20);
    TPanel* left = Child(alLeft, 50, 10);
    TPanel* right = Child(alRight, 60, 10);
    TPanel* bottom2 = Child(alBottom, 10, 10);
    TPanel* client = Child(alClient, 1, 1);
    EXPECT_EQ(top1->BoundsRect(), Rect(0, 0, 400, 30));
    EXPECT_EQ(top2->BoundsRect(), Rect(0, 30, 400, 50));
    EXPECT_EQ(bottom1->BoundsRect(), Rect(0, 260, 400, 300));
    EXPECT_EQ(bottom2->BoundsRect(), Rect(0, 250, 400, 260));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 50, 50, 250));
    EXPECT_EQ(right->BoundsRect(), Rect(340, 50, 400, 250));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 50, 340, 250));
    // The widgets sit where the bounds say.
    EXPECT_EQ(client->Widget()->geometry(), QRect(50, 50, 290, 200));
    // Resizing the parent aligns again.
    window->SetBounds(0, 0, 200, 300);
    EXPECT_EQ(client->BoundsRect(), Rect(50, 50, 140, 250));
    // A hidden control takes no room.
    top2->SetVisible(false);
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 250));
}

TEST_F(ControlTree, AnAlignedControlCannotLeaveItsPlace) {
    TPanel* client = Child(alClient, 1, 1);
    client->SetBounds(10, 10, 20, 20);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 400, 300));
    TPanel* top = Child(alTop, 10, 30);
    top->SetHeight(50);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 50));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 50, 400, 300));
}

TEST_F(ControlTree, BorderWidthInsetsTheClientAreaAndItsCoordinates) {
    auto* panel = new TPanel(window.get());
    panel->SetParent(window.get());
    panel->SetBounds(20, 30, 100, 80);
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(4);
    EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 92, 72));
    const TPoint origin = panel->ClientToScreen(Point(0, 0));
    const TPoint windowOrigin = window->ClientToScreen(Point(0, 0));
    EXPECT_EQ(origin.X, windowOrigin.X + 24);
    EXPECT_EQ(origin.Y, windowOrigin.Y + 34);
    EXPECT_EQ(panel->ScreenToClient(origin), Point(0, 0));
    auto* child = new TPanel(window.get());
    child->SetParent(panel);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), Rect(0, 0, 92, 72));
    EXPECT_EQ(child->Widget()->geometry(), QRect(4, 4, 92, 72));
}

TEST_F(ControlTree, BevelsInsetWhereChildrenAreAlignedButNotTheirOrigin) {
    auto* panel = new TPanel(window.get());
    panel->SetParent(window.get());
    panel->SetBounds(0, 0, 100, 100);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    auto* child = new TPanel(window.get());
    child->SetParent(panel);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), Rect(4, 4, 96, 96));
}

// The insets are where an aligned child ends up, seen from the outer edge,
// and they stay whole when the control is smaller than its border.
TEST_F(ControlTree, NonClientInsetsAreBorderFrameAndBevelsWhateverTheSize) {
    struct Case {
        Integer border;
        TBorderStyle style;
        TBevelCut outer, inner;
        Integer bevel, size, side;
    };
    const Case cases[] = {
        {0, bsNone, bvNone, bvNone, 1, 100, 0},        {4, bsNone, bvNone, bvNone, 1, 100, 4},
        {3, bsSingle, bvNone, bvNone, 1, 100, 5},      {0, bsNone, bvRaised, bvNone, 3, 100, 3},
        {1, bsSingle, bvRaised, bvLowered, 2, 100, 7}, {4, bsNone, bvRaised, bvNone, 1, 6, 5},
        {5, bsSingle, bvLowered, bvLowered, 2, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("border " + std::to_string(c.border) + ", size " + std::to_string(c.size));
        auto* panel = new TPanel(window.get());
        panel->SetParent(window.get());
        panel->SetBorderWidth(c.border);
        panel->SetBorderStyle(c.style);
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevel);
        panel->SetBounds(0, 0, c.size, c.size);
        EXPECT_EQ(panel->NonClientInsets(), Rect(c.side, c.side, c.side, c.side));
        if (c.size > 2 * c.side) {
            auto* child = new TPanel(window.get());
            child->SetParent(panel);
            child->SetAlign(alClient);
            const TPoint origin = panel->ClientOrigin();
            EXPECT_EQ(child->Left() + origin.X, c.side);
            EXPECT_EQ(c.size - child->Left() - child->Width() - origin.X, c.side);
        }
        delete panel;
    }
}

TEST_F(ControlTree, ColoursFontsAndHintsComeFromTheParentUntilSet) {
    auto* outer = new TPanel(window.get());
    outer->SetParent(window.get());
    auto* inner = new TPanel(window.get());
    inner->SetParent(outer);
    inner->SetParentColor(true);
    outer->SetColor(clRed);
    EXPECT_EQ(inner->Color(), clRed);
    inner->SetColor(clBlue);
    EXPECT_FALSE(inner->ParentColor());
    outer->SetColor(clGreen);
    EXPECT_EQ(inner->Color(), clBlue);

    outer->Font().SetName("Arial");
    EXPECT_EQ(inner->Font().Name(), "Arial");
    EXPECT_TRUE(inner->ParentFont());
    inner->Font().SetSize(20);
    EXPECT_FALSE(inner->ParentFont());
    outer->Font().SetName("Courier New");
    EXPECT_EQ(inner->Font().Name(), "Arial");

    inner->SetHint("Inner hint");
    EXPECT_TRUE(inner->Widget()->toolTip().isEmpty()) << "no hint while ShowHint is off";
    outer->SetShowHint(true);
    EXPECT_TRUE(inner->ShowHint());
    EXPECT_EQ(inner->Widget()->toolTip().toStdString(), "Inner hint");
}

// The platform draws a widget's text in the widget's own font, so every
// control's widget must show its control's font, wherever the control
// stands and whichever way its font came: from its parent (the widget then
// inherits it from the parent's widget), set on it, kept when ParentFont is
// turned off, or in a window or a Qt widget of its own.
TEST_F(ControlTree, EveryWidgetShowsItsControlsFont) {
    auto shows = [](TControl* c) {
        const QFont want = c->Font().ToQFont();
        const QFont got = c->Widget()->font();
        return got.family() == want.family() && got.pixelSize() == want.pixelSize();
    };
    auto* outer = new TPanel(window.get());
    outer->SetParent(window.get());
    auto* inherits = new TPanel(window.get(), outer);
    inherits->SetParent(outer);
    auto* own = new TPanel(window.get());
    own->SetParent(outer);
    auto* kept = new TPanel(window.get());
    kept->SetParent(outer);
    EXPECT_TRUE(shows(inherits));
    EXPECT_TRUE(shows(kept));

    own->Font().SetSize(20);
    kept->SetParentFont(false);
    outer->Font().SetName("Courier New");
    outer->Font().SetSize(14);
    for (TControl* c : {static_cast<TControl*>(outer), static_cast<TControl*>(inherits), static_cast<TControl*>(own),
                        static_cast<TControl*>(kept)}) {
        SCOPED_TRACE(c == outer ? "outer" : c == inherits ? "inherits" : c == own ? "own" : "kept");
        EXPECT_TRUE(shows(c));
    }
    EXPECT_EQ(inherits->Font().Name(), "Courier New");
    EXPECT_NE(kept->Font().Name(), "Courier New");

    // Moved to a parent with another font, a control with ParentFont takes
    // that one; out of any parent, it keeps what it had.
    auto* other = new TPanel(window.get());
    other->SetParent(window.get());
    other->Font().SetName("Times New Roman");
    inherits->SetParent(other);
    EXPECT_EQ(inherits->Font().Name(), "Times New Roman");
    EXPECT_TRUE(shows(inherits));
    auto* leaving = new TPanel(window.get(), window.get());
    leaving->SetParent(window.get());
    EXPECT_TRUE(shows(leaving));
    leaving->SetParent(nullptr);
    EXPECT_TRUE(shows(leaving));

    // A window of its own, and a control in a Qt widget with another font.
    TPanel alone(nullptr);
    alone.Show();
    EXPECT_TRUE(shows(&alone));
    QWidget host;
    QFont hostFont("Liberation Serif");
    hostFont.setPixelSize(31);
    host.setFont(hostFont);
    auto* embedded = new TPanel(window.get());
    embedded->SetParentWindow(&host);
    EXPECT_TRUE(shows(embedded));
    embedded->SetParentWindow(nullptr);
}

TEST_F(ControlTree, FreeingAParentFreesItsChildrenFirst) {
    std::vector<std::string> log;
    struct Noisy : TPanel {
        Noisy(TComponent* owner, std::vector<std::string>* log, std::string name)
            : TPanel(owner), log(log), label(std::move(name)) {}
        ~Noisy() override { log->push_back(label); }
        std::vector<std::string>* log;
        std::string label;
    };
    // Owned by the window, parented by each other.
    auto* outer = new Noisy(window.get(), &log, "outer");
    outer->SetParent(window.get());
    auto* inner = new Noisy(window.get(), &log, "inner");
    inner->SetParent(outer);
    delete outer;
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(window->ComponentCount(), 0);
    EXPECT_EQ(window->ControlCount(), 0);
}

// InsertControl is SetParent's other spelling: the parent before lets go,
// so that freeing the new one does not leave the old one holding a freed
// child; and no control can end up inside itself.
TEST_F(ControlTree, AControlHasOneParentAndIsNeverInsideItself) {
    auto* a = new TPanel(window.get());
    a->SetParent(window.get());
    auto* b = new TPanel(window.get());
    b->SetParent(window.get());
    auto* c = new TPanel(window.get());
    c->SetParent(a);
    b->InsertControl(c);
    EXPECT_EQ(a->ControlCount(), 0);
    EXPECT_EQ(c->Parent(), b);
    delete b;  // frees c, which a no longer lists
    EXPECT_EQ(a->ControlCount(), 0);

    auto* inner = new TPanel(window.get());
    inner->SetParent(a);
    auto* innermost = new TPanel(window.get());
    innermost->SetParent(inner);
    const std::function<void()> loops[] = {
        [&] { a->SetParent(a); },
        [&] { a->InsertControl(a); },
        [&] { a->SetParent(innermost); },
        [&] { innermost->InsertControl(a); },
        [&] { inner->SetParent(innermost); },
    };
    for (const auto& loop : loops) {
        EXPECT_THROW(loop(), EComponentError);
        EXPECT_EQ(a->Parent(), window.get());
        EXPECT_EQ(inner->Parent(), a);
        EXPECT_EQ(innermost->Parent(), inner);
    }
    delete a;
    EXPECT_EQ(window->ControlCount(), 0);
}

TEST_F(ControlTree, AMenuEntryNeverHoldsItself) {
    auto* menu = new TPopupMenu(window.get());
    TMenuItem* top = new TMenuItem(menu);
    menu->Items()->Add(top);
    TMenuItem* middle = new TMenuItem(menu);
    top->Add(middle);
    TMenuItem* bottom = new TMenuItem(menu);
    middle->Add(bottom);
    for (TMenuItem* above : {top, middle, bottom}) {
        bottom->Add(above);
        EXPECT_EQ(bottom->Count(), 0);
    }
    EXPECT_EQ(top->Parent(), menu->Items());
    EXPECT_EQ(middle->Parent(), top);
    EXPECT_EQ(bottom->Parent(), middle);
}

TEST_F(ControlTree, AFreedPopupMenuIsForgotten) {
    auto* panel = new TPanel(window.get());
    auto* menu = new TPopupMenu(window.get());
    panel->SetPopupMenu(menu);
    delete menu;
    EXPECT_EQ(panel->PopupMenu(), nullptr);
}

TEST_F(ControlTree, PanelsPaintTheirBevelsAndFill) {
    auto* panel = new TPanel(window.get());
    panel->SetParent(window.get());
    panel->SetBounds(0, 0, 40, 30);
    panel->SetCaption("");
    panel->SetColor(clYellow);
    panel->SetBevelOuter(bvLowered);
    panel->Paint();
    const QImage& s = panel->Surface();
    EXPECT_EQ(s.pixel(0, 0), ColorToPixel(clBtnShadow));
    EXPECT_EQ(s.pixel(39, 29), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(s.pixel(20, 15), ColorToPixel(clYellow));
    // What the widget shows is the surface, painted on demand.
    const QImage shown = panel->Widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(20, 15), ColorToPixel(clYellow));
}

}  // namespace

namespace {

// A control whose Paint fills its whole client area with one colour.
class Filled : public TCustomControl {
public:
    explicit Filled(TComponent* owner) : TCustomControl(owner) {}
    TColor Colour = clRed;
    int Paints = 0;
    void Paint() override {
        ++Paints;
        TCanvas& c = WholeCanvas();
        c.Brush().SetColor(Colour);
        c.FillRect(ClientRect());
    }
};

}  // namespace

TEST_F(ControlTree, ASurfaceLetGoAfterItWasShownComesBackByPaint) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "let go");
        auto* control = new Filled(window.get());
        control->SetParent(window.get());
        control->SetBounds(10, 10, 60, 40);
        control->SetKeepSurface(keep);
        control->Colour = clLime;
        control->Paint();
        corvane_test::DrainEvents();
        const int paints = control->Paints;
        // The platform showed the picture; asking for the canvas afterwards
        // finds it, from the kept surface or from a new Paint.
        EXPECT_EQ(control->Canvas().Pixel(30, 20), clLime);
        EXPECT_EQ(control->Paints, keep ? paints : paints + 1);
        // A drawing on the canvas lands on the whole picture, not on an
        // empty surface.
        control->Canvas().Brush().SetColor(clBlue);
        control->Canvas().FillRect(Rect(0, 0, 5, 5));
        corvane_test::DrainEvents();
        const QImage shown = control->Widget()->grab().toImage();
        EXPECT_EQ(shown.pixel(2, 2), ColorToPixel(clBlue));
        EXPECT_EQ(shown.pixel(30, 20), ColorToPixel(clLime));
        // A paint event for a surface let go has Paint make it first, and
        // asks for no further paint event by doing so.
        control->Widget()->repaint();
        EXPECT_EQ(control->Widget()->grab().toImage().pixel(30, 20), ColorToPixel(clLime));
        corvane_test::PaintEventCounter counter(control->Widget());
        control->Widget()->update();
        for (int i = 0; i < 10; ++i) corvane_test::DrainEvents();
        EXPECT_EQ(counter.Paints, 1);
        control->Widget()->removeEventFilter(&counter);
        delete control;
    }
}
