// TControl: geometry, colour, font, hints and pop-up menus of every control,
// and the events the platform delivers to its widget.
#include "vcl/controls/Controls.h"

#include "vcl/controls/Accessibility.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/internal/ControlHooks.h"
#include "vcl/controls/internal/ControlWidget.h"
#include "vcl/controls/internal/MessagePos.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vcl {

namespace {

// Another widget's own handling, run by the control's event filter.
void DeliverToWidget(QWidget* widget, QEvent* event) { static_cast<QObject*>(widget)->event(event); }

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
    FFont->OnChange = [this] {
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    Destroying();
    SetPopupMenu(nullptr);
    // The widget leaves the parent with the control and is freed where it
    // is: moving it out of its window first would cost a walk over the
    // window's whole focus chain for every control freed.
    QWidget* widget = FWidget;
    FWidget = nullptr;
    // The widget may outlive the control for a moment (below), and the
    // platform still asks it for its control then, for one when it tells
    // assistive technology that the focus left it.
    if (auto* own = dynamic_cast<ControlWidget*>(widget)) {
        own->Control = nullptr;
    } else if (widget) {
        widget->removeEventFilter(this);
        ControlsByWidget().remove(widget);
    }
    // A parent that is being destroyed frees its widget right after its
    // children, and the platform frees the child widgets with it, each at
    // once; one by one, last first, each would be looked for through all
    // its siblings.
    const bool parentTakesWidget = widget && FParent && FParent->ComponentState().Contains(csDestroying) &&
                                   !widget->isWindow() && widget->parentWidget() == FParent->Widget();
    if (FParent) FParent->RemoveControl(this);
    QObject::disconnect(FForeignParentWatch);
    if (FParentWindow) FParentWindow->removeEventFilter(this);
    FParentWindow = nullptr;
    FForeignParent = nullptr;
    if (!parentTakesWidget) delete widget;
}

void TControl::AttachWidget(QWidget* widget, bool inheritsFont) {
    InstallAccessibleFactory();
    FWidget = widget;
    if (auto* own = dynamic_cast<ControlWidget*>(FWidget)) {
        own->Control = this;
    } else {
        ControlsByWidget().insert(FWidget, this);
        FWidget->installEventFilter(this);
    }
    if (!inheritsFont) ApplyWidgetFont();
    FWidget->setEnabled(FEnabled);
    FWidget->hide();
    ApplyGeometry();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (parent)
        parent->InsertControl(this);
    else
        FParent->RemoveControl(this);
}

void TControl::SetBounds(Integer left, Integer top, Integer width, Integer height) {
    SetBoundsCore(left, top, width, height, true);
}

void TControl::SetAlignedBounds(Integer left, Integer top, Integer width, Integer height) {
    SetBoundsCore(left, top, width, height, false);
}

void TControl::SetBoundsCore(Integer left, Integer top, Integer width, Integer height, bool requestAlign) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool moved = left != FLeft || top != FTop;
    const bool sized = width != FWidth || height != FHeight;
    if (moved || sized) {
        FLeft = left;
        FTop = top;
        FWidth = width;
        FHeight = height;
        ApplyGeometry();
        if (sized) {
            if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
            if (!ComponentState().Contains(csLoading)) Resize();
        }
    }
    // A control that its parent aligns keeps only what the alignment allows,
    // so the parent lays it out again whenever it tries to change.
    if (requestAlign && FParent && FAlign != alNone && (moved || sized)) FParent->Realign();
}

void TControl::ApplyGeometry() {
    if (!FWidget) return;
    TPoint origin{0, 0};
    if (FParent) origin = FParent->ClientOrigin();
    FWidget->setGeometry(origin.X + FLeft, origin.Y + FTop, FWidth, FHeight);
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

double TControl::FForcedPixelRatio = 0;

void ForcePixelRatio(double ratio) { TControl::FForcedPixelRatio = ratio > 0 ? NormalizePixelRatio(ratio) : 0; }

// Asking the widget takes a walk to its window and screen; the answer is
// kept until the widget's events say it may have changed.
double TControl::AskPixelRatio() const {
    FPixelRatio = NormalizePixelRatio(FWidget ? FWidget->devicePixelRatioF() : 1.0);
    return FPixelRatio;
}

double TControl::RefreshRate() const {
    const QScreen* screen = FWidget ? FWidget->screen() : nullptr;
    const double rate = screen ? screen->refreshRate() : 0.0;
    return rate >= 1.0 && rate <= 1000.0 ? rate : 60.0;
}

TPoint TControl::ScreenToClient(TPoint screen) const {
    if (!FWidget) return screen;
    const QPoint local = FWidget->mapFromGlobal(QPoint(screen.X, screen.Y));
    const TPoint origin = ClientOrigin();
    return Point(local.x() - origin.X, local.y() - origin.Y);
}

TPoint TControl::ClientToScreen(TPoint client) const {
    if (!FWidget) return client;
    const TPoint origin = ClientOrigin();
    const QPoint global = FWidget->mapToGlobal(QPoint(client.X + origin.X, client.Y + origin.Y));
    return Point(global.x(), global.y());
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign) return;
    FAlign = align;
    if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    if (visible) SyncWidgetFont();
    if (FWidget && (FParent || FWidget->isWindow() || HasForeignParent())) FWidget->setVisible(visible);
    if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::Showing() const { return FWidget && FWidget->isVisible(); }

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    if (FWidget) FWidget->setEnabled(enabled);
    EnabledChanged();
}

void TControl::SetCaption(const String& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    TextChanged();
}

TColor TControl::Color() const {
    if (FParentColor && FParent) return FParent->Color();
    return FColor;
}

void TControl::SetColor(TColor color) {
    if (color == FColor && !FParentColor) return;
    FColor = color;
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
    if (parentColor == FParentColor) return;
    if (!parentColor && FParent) FColor = FParent->Color();
    FParentColor = parentColor;
    ColorChanged();
}

void TControl::ColorChanged() {
    Invalidate();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (Integer i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (FParentColor) ColorChanged();
}

void TControl::SetFont(const TFont& font) { FFont->Assign(font); }

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == FParentFont) return;
    FParentFont = parentFont;
    if (parentFont)
        ParentFontChanged();
    else
        SyncWidgetFont();
}

namespace {
bool SameFont(const TFont& a, const TFont& b) {
    return a.Name() == b.Name() && a.Height() == b.Height() && a.Color() == b.Color() && a.Style() == b.Style() &&
           a.Pitch() == b.Pitch() && a.Charset() == b.Charset();
}
}  // namespace

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // A font that is the parent's already has nothing to take (a new child
    // of a parent with the default font), and handing it to the widget
    // again is not free: a layout of thousands of cells pays it per cell.
    if (SameFont(*FFont, FParent->Font())) return;
    // Copying the parent's font fires OnChange, which would clear
    // ParentFont; the copy is the parent's font, so keep the flag.
    FFont->Assign(FParent->Font());
    FParentFont = true;
}

void TControl::ApplyWidgetFont() {
    if (!FWidget) return;
    FWidget->setFont(FFont->ToQFont());
    FWidgetHasFont = true;
}

// Qt hands a parent widget's font on to every child widget without a font of
// its own, just as a vcl parent hands its font on to children with
// ParentFont; so a widget in its parent control's widget, whose control has
// the parent's font, is left to inherit it. Giving thousands of cells their
// font one by one costs a resolution for the screen each.
void TControl::SyncWidgetFont() {
    if (!FWidget || FWidgetHasFont) return;
    if (FParentFont && FParent && FWidget->parentWidget() == FParent->Widget() && SameFont(*FFont, FParent->Font()))
        return;
    ApplyWidgetFont();
}

void TControl::FontChanged() {
    ApplyWidgetFont();
    Invalidate();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (Integer i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentFontChanged();
}

void TControl::TextChanged() { Invalidate(); }

void TControl::EnabledChanged() { Invalidate(); }

void TControl::SetHint(const String& hint) {
    FHint = hint;
    UpdateToolTip();
}

bool TControl::ShowHint() const {
    if (FParentShowHint && FParent) return FParent->ShowHint();
    return FShowHint;
}

void TControl::SetShowHint(bool showHint) {
    FShowHint = showHint;
    FParentShowHint = false;
    ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool parentShowHint) {
    if (parentShowHint == FParentShowHint) return;
    if (!parentShowHint && FParent) FShowHint = FParent->ShowHint();
    FParentShowHint = parentShowHint;
    ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
    UpdateToolTip();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (Integer i = 0; i < self->ControlCount(); ++i) {
            TControl* child = self->Controls(i);
            if (child->FParentShowHint) child->ParentShowHintChanged();
        }
}

void TControl::UpdateToolTip() {
    if (!FWidget) return;
    const bool show = ShowHint() && !FHint.empty();
    // Setting a tool tip sends the widget an event even when it stays empty.
    if (!show && FWidget->toolTip().isEmpty()) return;
    FWidget->setToolTip(show ? QString::fromStdString(FHint) : QString());
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == FPopupMenu) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (menu) menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::ChangeScale(Integer m, Integer d) {
    if (m == d || d == 0) return;
    const Integer left = MulDiv(FLeft, m, d);
    const Integer top = MulDiv(FTop, m, d);
    const Integer width = MulDiv(FLeft + FWidth, m, d) - left;
    const Integer height = MulDiv(FTop + FHeight, m, d) - top;
    auto* self = dynamic_cast<TWinControl*>(this);
    if (self) self->DisableAlign();
    SetBoundsCore(left, top, width, height, false);
    // A font of the control's own is scaled with it; one taken from the
    // parent follows the parent's.
    if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), m, d));
    if (self) {
        for (TControl* child : std::vector<TControl*>(self->FControls)) child->ChangeScale(m, d);
        self->EnableAlign();
    }
}

void TControl::Click() { OnClick(this); }

void TControl::DblClick() { OnDblClick(this); }

void TControl::Resize() { OnResize(this); }

void TControl::Loaded() {
    TComponent::Loaded();
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
}

void TControl::Invalidate() {
    FPaintPending = true;
    if (FWidget) FWidget->update();
}

void TControl::Update() {
    // A control whose children cover it gets no paint event of its own, so
    // the pending mark is taken down here too, or every Update would paint
    // the whole window again.
    if (!FPaintPending || !FWidget || !FWidget->isVisible()) return;
    FPaintPending = false;
    FWidget->repaint();
}

namespace {
// Paint events of controls being dispatched on the GUI thread: while one
// runs, its window is being painted, and UpdateNow must not start painting
// it again.
int PaintEventsRunning = 0;
}  // namespace

void TControl::UpdateNow() {
    if (!FWidget || !FWidget->isVisible() || PaintEventsRunning > 0) return;
    // What the platform posts itself when a widget asks for a repaint, sent
    // at once: the window's repaint manager paints every region marked so
    // far into the backing store and flushes it to the platform window.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(FWidget->window(), &request);
    FPaintPending = false;
}

void TControl::Show() {
    FVisible = true;
    if (!FWidget) return;
    SyncWidgetFont();
    if (FWidget->isWindow() || FParent || HasForeignParent()) FWidget->show();
    if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (FWidget) FWidget->raise();
}

bool TControl::HasForeignParent() const {
    if (FParent || !FWidget || !FWidget->parentWidget()) return false;
    return !FBirthParent || FWidget->parentWidget() != FBirthParent->Widget();
}

// Called whenever the widget changes parent. A Qt parent deletes its children
// in its destructor, after it has emitted destroyed(); the control takes its
// widget back at that signal, so the widget is never freed behind its back.
void TControl::WatchForeignParent() {
    QWidget* foreign = HasForeignParent() ? FWidget->parentWidget() : nullptr;
    if (foreign == FForeignParent) return;
    QObject::disconnect(FForeignParentWatch);
    FForeignParentWatch = {};
    FForeignParent = foreign;
    if (FParentWindow && FParentWindow != foreign) {
        FParentWindow->removeEventFilter(this);
        FParentWindow = nullptr;
    }
    if (!foreign) return;
    SyncWidgetFont();
    FForeignParentWatch = QObject::connect(foreign, &QObject::destroyed, this, [this] { ForeignParentDestroyed(); });
    // A layout or setParent does not show a widget that vcl hid when it was
    // made; the control's own Visible decides.
    FWidget->setVisible(FVisible);
}

void TControl::ForeignParentDestroyed() {
    QObject::disconnect(FForeignParentWatch);
    FForeignParentWatch = {};
    FForeignParent = nullptr;
    if (FParentWindow) {
        FParentWindow->removeEventFilter(this);
        FParentWindow = nullptr;
    }
    if (!FWidget) return;
    FWidget->hide();
    FWidget->setParent(nullptr);
}

// Qt placed the widget (a layout, the parent window's size): the bounds are
// what Qt gave it, the children are aligned in it and OnResize runs.
void TControl::ForeignGeometryChanged() {
    const QRect g = FWidget->geometry();
    if (g.x() == FLeft && g.y() == FTop && g.width() == FWidth && g.height() == FHeight) return;
    SetBoundsCore(g.x(), g.y(), g.width(), g.height(), false);
}

bool TControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched && watched == FParentWindow && FWidget && event->type() == QEvent::Resize) {
        FWidget->setGeometry(FParentWindow->rect());
        return false;
    }
    if (watched != FWidget || !FWidget) return false;
    return DispatchWidgetEvent(event, &DeliverToWidget);
}

// The plain widget's events enter its control here, where the control's
// event handling is, so that the widget needs to know no more of controls
// than their name.
class ControlEventBridge {
public:
    static bool Dispatch(TControl& control, QEvent* event, void (*deliver)(QWidget*, QEvent*)) {
        return control.DispatchWidgetEvent(event, deliver);
    }
};

bool ControlWidget::event(QEvent* event) {
    if (!Control) return QWidget::event(event);
    return ControlEventBridge::Dispatch(*Control, event, &ControlWidget::Deliver);
}

bool TControl::DispatchWidgetEvent(QEvent* event, void (*deliver)(QWidget*, QEvent*)) {
    struct PaintEventScope {
        const bool Paint;
        explicit PaintEventScope(QEvent* event) : Paint(event->type() == QEvent::Paint) {
            if (Paint) ++PaintEventsRunning;
        }
        ~PaintEventScope() {
            if (Paint) --PaintEventsRunning;
        }
    } paintScope(event);
    if (paintScope.Paint) FPaintPending = false;
    if (event->type() == QEvent::ParentChange) WatchForeignParent();
    // Qt drops the input of a disabled widget (its own, or its parent's
    // being disabled) in the widget's handling, after the filters; a
    // disabled control takes none either.
    if (event->isInputEvent() && !FWidget->isEnabled()) return false;
    // A control on its way out (its form's OnDestroy has run) takes no more
    // events from the platform.
    if (ComponentState().Contains(csDestroying)) return false;
    // Widget events are where the platform calls in: an exception from a
    // handler goes to the application and the program goes on. The widget's
    // own handling runs inside the scope too (this filter is the last one
    // before it), since the signals it emits (clicked, valueChanged) run the
    // controls' events.
    TPlatformScope scope;
    const TMessagePosScope position(event);
    bool consumed = false;
    PlatformCall([&] {
        // Shown, moved to another window or to another screen, the widget
        // may have another pixel ratio: it is asked again when next needed.
        if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show ||
            event->type() == QEvent::ParentChange)
            FPixelRatio = 0;
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
                if (HasForeignParent()) ForeignGeometryChanged();
                break;
            case QEvent::EnabledChange:
                // A Qt parent that is disabled or enabled again changes how
                // the control looks.
                if (HasForeignParent()) EnabledChanged();
                break;
            default:
                break;
        }
        consumed = WidgetEvent(event);
        if (!consumed) {
            deliver(FWidget, event);
            // Delivered here: the platform must not deliver it again.
            consumed = true;
        }
    });
    return consumed;
}

bool TControl::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) FPressed = true;
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton && FPressed) {
                FPressed = false;
                if (FWidget->rect().contains(e->position().toPoint())) Click();
            }
            return false;
        }
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                // The VCL passes a double click to the nearest control that
                // handles it.
                if (OnDblClick) {
                    DblClick();
                    return true;
                }
            }
            return false;
        }
        case QEvent::ContextMenu: {
            auto* e = static_cast<QContextMenuEvent*>(event);
            // The platform's own request for the Menu key comes to the
            // control with the focus, wherever the pointer is.
            if (e->reason() == QContextMenuEvent::Keyboard) {
                if (KeyboardContextPopup()) return true;
                event->ignore();
                return false;
            }
            const TPoint screen = Point(e->globalPos().x(), e->globalPos().y());
            bool handled = false;
            DoContextPopup(ScreenToClient(screen), handled);
            if (handled) return true;
            // The nearest pop-up menu up the parent chain opens, as in the
            // VCL; a control without one lets the event go to its parent.
            if (FPopupMenu) {
                PopupMenuAt(FPopupMenu, screen);
                return true;
            }
            event->ignore();
            return false;
        }
        default:
            return false;
    }
}

void TControl::DoContextPopup(TPoint /*MousePos*/, bool& /*Handled*/) {}

bool TControl::KeyboardContextPopup() {
    bool handled = false;
    DoContextPopup(Point(-1, -1), handled);
    if (handled) return true;
    if (!FPopupMenu) return false;
    PopupMenuAt(FPopupMenu, ClientToScreen(Point(0, 0)));
    return true;
}

}  // namespace vcl
