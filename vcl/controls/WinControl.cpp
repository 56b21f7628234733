// TWinControl: a windowed control, its children, its focus and keys, and
// the alignment of its children.
#include "vcl/controls/Controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "vcl/controls/internal/ControlWidget.h"
#include "vcl/controls/internal/FocusRing.h"
#include "vcl/controls/internal/KeyMap.h"
#include "vcl/controls/internal/QtConversions.h"

namespace vcl {

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner) {
    if (widget)
        AttachWidget(widget);
    else
        AttachWidget(new ControlWidget(true, nullptr), true);
}

// Making the widget in its place saves moving it there, which would cost as
// much again as making it (thousands of cells are made so).
TWinControl::TWinControl(TComponent* owner, TWinControl* parent) : TControl(owner) {
    QWidget* place = parent && !parent->ComponentState().Contains(csDestroying) ? parent->Widget() : nullptr;
    AttachWidget(new ControlWidget(true, place), true);
    if (place) FBirthParent = parent;
}

TWinControl::~TWinControl() {
    Destroying();
    // Children go first, last added first, as the VCL frees them; each
    // takes itself out of this list.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        delete child;
        if (!FControls.empty() && FControls.back() == child) FControls.pop_back();
    }
}

TControl* TWinControl::Controls(Integer index) const {
    if (index < 0 || index >= ControlCount()) return nullptr;
    return FControls[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
    if (!control || control->FParent == this) return;
    // The tree of parents must stay a tree: a loop would keep its controls
    // from ever being shown, and freeing one would free the others twice.
    if (control == this) throw EComponentError("A control cannot have itself as its parent");
    for (const TWinControl* above = FParent; above; above = above->FParent)
        if (above == control) throw EComponentError("A control cannot have one of its own children as its parent");
    // One parent at a time: the one before lets go first, or it would list a
    // control it no longer holds and free it again.
    if (control->FParent) control->FParent->RemoveControl(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->SetParentWindow(nullptr);
    FControls.push_back(control);
    control->FParent = this;
    control->FBirthParent = nullptr;
    if (control->FWidget && Widget()) {
        if (control->FWidget->parentWidget() != Widget()) control->FWidget->setParent(Widget());
        control->ApplyGeometry();
        // The platform looks for the widget under the pointer every time a
        // widget is shown in a shown window, a walk over all its siblings.
        // Children that come while the alignment is held (many, as a rule)
        // wait for it, and are shown once they are in place.
        if (FAlignDisabled > 0 && control->FVisible && Widget()->isVisible())
            control->FShowWhenAligned = true;
        else
            control->FWidget->setVisible(control->FVisible);
    }
    if (control->FParentFont) control->ParentFontChanged();
    control->SyncWidgetFont();
    if (control->FParentColor) control->ColorChanged();
    control->UpdateToolTip();
    if (control->FAlign != alNone) Realign();
    ChildrenChanged();
}

void TWinControl::RemoveControl(TControl* control) {
    // Children are freed last first: look from the end.
    auto rit = std::find(FControls.rbegin(), FControls.rend(), control);
    if (rit == FControls.rend()) return;
    FControls.erase((rit + 1).base());
    if (control->FParentColor) control->FColor = Color();
    control->FParent = nullptr;
    control->FShowWhenAligned = false;
    if (control->FWidget && !control->FWidget->isWindow()) {
        control->FWidget->hide();
        control->FWidget->setParent(nullptr);
    }
    control->SyncWidgetFont();
    if (!ComponentState().Contains(csDestroying)) {
        if (control->FAlign != alNone) Realign();
        ChildrenChanged();
    }
}

void TWinControl::ChildrenChanged() {}

void TWinControl::SetParentWindow(QWidget* window) {
    if (window == FParentWindow) return;
    if (window && Parent()) Parent()->RemoveControl(this);
    if (FParentWindow) FParentWindow->removeEventFilter(this);
    FParentWindow = nullptr;
    QWidget* w = Widget();
    if (!w) return;
    if (!window) {
        if (HasForeignParent()) {
            w->hide();
            w->setParent(nullptr);
        }
        return;
    }
    w->setParent(window);
    WatchForeignParent();
    FParentWindow = window;
    window->installEventFilter(this);
    w->setGeometry(window->rect());
    ForeignGeometryChanged();
    w->setVisible(Visible());
}

void TWinControl::SetBorderWidth(Integer width) {
    width = std::max(width, 0);
    if (width == FBorderWidth) return;
    FBorderWidth = width;
    FrameChanged();
}

void TWinControl::FrameChanged() {
    for (TControl* child : FControls) child->ApplyGeometry();
    Realign();
    Invalidate();
}

TPoint TWinControl::ClientOrigin() const {
    const Integer inset = FBorderWidth + FrameWidth();
    return Point(inset, inset);
}

TRect TWinControl::ClientRect() const {
    const TPoint inset = ClientOrigin();
    return Rect(0, 0, std::max(Width() - 2 * inset.X, 0), std::max(Height() - 2 * inset.Y, 0));
}

TRect TWinControl::NonClientInsets() const {
    // Worked out on the client area unclamped, so that the sides do not
    // shrink with a control smaller than its border: a size hint asks before
    // the control has its size.
    const TPoint origin = ClientOrigin();
    const Integer width = Width() - 2 * origin.X;
    const Integer height = Height() - 2 * origin.Y;
    TRect aligned = Rect(0, 0, width, height);
    AdjustClientRect(aligned);
    return Rect(origin.X + aligned.Left, origin.Y + aligned.Top, origin.X + width - aligned.Right,
                origin.Y + height - aligned.Bottom);
}

void TWinControl::SetTabStop(bool tabStop) {
    FTabStop = tabStop;
    if (Widget()) Widget()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::SetTabOrder(Integer order) { FTabOrder = order; }

bool TWinControl::Focused() const { return Widget() && Widget()->hasFocus(); }

bool TWinControl::CanFocus() const { return Widget() && Widget()->isVisible() && Widget()->isEnabled(); }

void TWinControl::SetFocus() {
    if (Widget()) Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::DoEnter() { OnEnter(this); }

void TWinControl::DoExit() { OnExit(this); }

void TWinControl::KeyDown(Word& /*Key*/, TShiftState /*Shift*/) {}

bool TWinControl::WantsKey(Word /*Key*/, TShiftState /*Shift*/) const { return false; }

void TWinControl::SetFocusFrame(bool focusFrame) {
    if (focusFrame == FFocusFrame) return;
    FFocusFrame = focusFrame;
    // Only the frame changes: the surface stays as it is.
    if (Widget()) Widget()->update();
}

void TWinControl::AdjustClientRect(TRect& /*rect*/) const {}

void TWinControl::Realign() { AlignControls(); }

void TWinControl::EnableAlign() {
    if (FAlignDisabled == 0 || --FAlignDisabled > 0) return;
    Realign();
    ChildrenAligned();
    // By index: showing may run handlers that change the children.
    for (size_t i = 0; i < FControls.size(); ++i) {
        TControl* child = FControls[i];
        if (!child->FShowWhenAligned) continue;
        child->FShowWhenAligned = false;
        if (child->FWidget && child->FVisible) child->FWidget->setVisible(true);
    }
}

void TWinControl::AlignControls() {
    // Nested requests while a pass runs are the pass's own moves.
    if (FAlignDisabled > 0 || FAligning > 0) return;
    if (ComponentState().Contains(csDestroying)) return;
    ++FAligning;
    TRect r = ClientRect();
    AdjustClientRect(r);
    auto place = [](TControl* c, Integer l, Integer t, Integer w, Integer h) {
        c->SetAlignedBounds(l, t, std::max(w, 0), std::max(h, 0));
    };
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children)
        if (c->FVisible && c->FAlign == alTop) {
            place(c, r.Left, r.Top, r.Width(), c->Height());
            r.Top += c->Height();
        }
    for (TControl* c : children)
        if (c->FVisible && c->FAlign == alBottom) {
            place(c, r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
            r.Bottom -= c->Height();
        }
    for (TControl* c : children)
        if (c->FVisible && c->FAlign == alLeft) {
            place(c, r.Left, r.Top, c->Width(), r.Height());
            r.Left += c->Width();
        }
    for (TControl* c : children)
        if (c->FVisible && c->FAlign == alRight) {
            place(c, r.Right - c->Width(), r.Top, c->Width(), r.Height());
            r.Right -= c->Width();
        }
    for (TControl* c : children)
        if (c->FVisible && c->FAlign == alClient) place(c, r.Left, r.Top, r.Width(), r.Height());
    --FAligning;
}

void TWinControl::Update() { TControl::Update(); }

bool TWinControl::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // A pop-up menu does not take the focus in the VCL: the control
            // keeps it while its menu is open.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
            if (event->type() == QEvent::FocusIn)
                DoEnter();
            else
                DoExit();
            return false;
        case QEvent::ShortcutOverride: {
            auto* e = static_cast<QKeyEvent*>(event);
            const Word key = VirtualKeyOf(e->key());
            if (key != 0 && WantsKey(key, ShiftStateOf(e->modifiers()))) {
                e->accept();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            Word key = VirtualKeyOf(e->key());
            if (key == 0) return false;
            const TShiftState shift = ShiftStateOf(e->modifiers());
            // The Menu key and Shift+F10 ask for the context menu of the
            // control with the focus.
            if ((key == VK_APPS && shift.Empty()) || (key == VK_F10 && shift == TShiftState{ssShift}))
                return KeyboardContextPopup();
            KeyDown(key, shift);
            if (key != 0) return false;
            // A key the control used shows the keyboard cues (focus
            // rectangles) from now on, as keyboard input does on the
            // desktop.
            if (QWidget* window = Widget()->window(); !window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                window->setAttribute(Qt::WA_KeyboardFocusChange);
                window->update();
            }
            return true;
        }
        case QEvent::Paint: {
            // A plain windowed control shows its colour.
            QPainter painter(Widget());
            painter.fillRect(Widget()->rect(), ToQColor(Color()));
            if (FFocusFrame) {
                const TPoint origin = ClientOrigin();
                PaintFocusFrame(painter, Widget(), Bounds(origin.X, origin.Y, ClientWidth(), ClientHeight()), Color());
            }
            return true;
        }
        default:
            return TControl::WidgetEvent(event);
    }
}

}  // namespace vcl
