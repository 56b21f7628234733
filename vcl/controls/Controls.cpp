#include "vcl/controls/Controls.h"

#include "vcl/controls/Accessibility.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/internal/ControlHooks.h"
#include "vcl/controls/internal/FocusRing.h"
#include "vcl/graphics/internal/PixelBuffers.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vcl {

TMouse Mouse;

TPoint TMouse::CursorPos() const {
    const QPoint p = QCursor::pos();
    return Point(p.x(), p.y());
}

void TMouse::SetCursorPos(TPoint pos) { QCursor::setPos(pos.X, pos.Y); }

namespace {

// The position of the input event being delivered to a control, if any.
// Events nest (a modal loop or a menu run from a handler): each delivery
// keeps the outer one's and puts it back.
const TPoint* messagePos = nullptr;

class TMessagePosScope {
public:
    explicit TMessagePosScope(const QEvent* event) : FSaved(messagePos) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                const QPoint p = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
                FPos = Point(p.x(), p.y());
                messagePos = &FPos;
                break;
            }
            case QEvent::ContextMenu: {
                // A menu asked for from the keyboard carries a place the
                // platform chose, not the pointer's.
                auto* e = static_cast<const QContextMenuEvent*>(event);
                if (e->reason() != QContextMenuEvent::Mouse) break;
                FPos = Point(e->globalPos().x(), e->globalPos().y());
                messagePos = &FPos;
                break;
            }
            default:
                break;
        }
    }
    ~TMessagePosScope() { messagePos = FSaved; }
    TMessagePosScope(const TMessagePosScope&) = delete;
    TMessagePosScope& operator=(const TMessagePosScope&) = delete;

private:
    const TPoint* FSaved;
    TPoint FPos;
};

}  // namespace

TPoint TMouse::MessagePos() const { return messagePos ? *messagePos : CursorPos(); }

namespace {

QColor ToQColor(TColor color) { return QColor::fromRgb(ColorToPixel(color)); }

// Which control stands on which widget, for the platform's calls that
// start from a widget. Only the main thread makes, frees and asks; a
// dynamic property on the widget would do as well, but setting one costs
// a string lookup and an event per control, and layouts have thousands.
// Never freed, so that controls freed during exit can still leave it.
QHash<const QWidget*, TControl*>& ControlsByWidget() {
    static auto* controls = new QHash<const QWidget*, TControl*>();
    return *controls;
}

// The virtual-key code of a key the controls may handle; 0 for the rest.
Word VirtualKeyOf(int key) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return static_cast<Word>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Menu:
            return VK_APPS;
        default:
            return 0;
    }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
    if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
    if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
    return shift;
}

// The focus ring just inside the widget: two pixels wide, in a colour that
// stands out from the control's colour beside it on either side. In a
// control with a non-client border it stays within the border, so the
// client area's pixels are never drawn over.
void PaintFocusFrame(QPainter& painter, QWidget* widget, const TRect& client, TColor background) {
    const QRect all = widget->rect();
    painter.save();
    const QRect inside(client.Left, client.Top, client.Width(), client.Height());
    if (inside != all && !inside.isEmpty()) painter.setClipRegion(QRegion(all) - QRegion(inside));
    PaintFocusRing(painter, all.adjusted(1, 1, -1, -1), FocusRingColor({background}));
    painter.restore();
}

// The plain widget a windowed control stands on. It paints nothing by
// itself: the control does, from its event handling.
// Mouse presses and clicks stay with the control under the pointer, as
// window messages do; context-menu requests travel up to the parent until a
// control with a pop-up menu takes them.
// Its events go straight to its control, where other widgets' go through an
// event filter: a filter is looked up in the widget's list for every event,
// and a layout of thousands of cells sends each cell a dozen events while
// it is made and shown.
class ControlWidget : public QWidget {
public:
    ControlWidget(bool opaque, QWidget* parent) : QWidget(parent) {
        if (opaque)
            setAttribute(Qt::WA_OpaquePaintEvent);
        else
            setAttribute(Qt::WA_TranslucentBackground);
    }

    TControl* Control = nullptr;

    // The widget's own handling, for the control to run when it has not
    // consumed an event.
    static void Deliver(QWidget* widget, QEvent* event) { static_cast<ControlWidget*>(widget)->QWidget::event(event); }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

// Another widget's own handling, run by the control's event filter.
void DeliverToWidget(QWidget* widget, QEvent* event) { static_cast<QObject*>(widget)->event(event); }

}  // namespace

class ControlEventBridge {
public:
    static bool Dispatch(TControl& control, QEvent* event, void (*deliver)(QWidget*, QEvent*)) {
        return control.DispatchWidgetEvent(event, deliver);
    }
};

namespace {
bool ControlWidget::event(QEvent* event) {
    if (!Control) return QWidget::event(event);
    return ControlEventBridge::Dispatch(*Control, event, &ControlWidget::Deliver);
}
}  // namespace

// ---------------------------------------------------------------------------
// TControl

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
    if (parent == this) throw EComponentError("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (parent) parent->InsertControl(this);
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

TControl* FindControl(const QWidget* widget) {
    if (!widget) return nullptr;
    if (auto* own = dynamic_cast<const ControlWidget*>(widget)) return own->Control;
    return ControlsByWidget().value(widget, nullptr);
}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner) {
    if (widget)
        AttachWidget(widget);
    else
        AttachWidget(new ControlWidget(true, nullptr), true);
}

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

TRect TWinControl::ClientRect() const {
    const Integer inset = FBorderWidth + FrameWidth();
    return Rect(0, 0, std::max(Width() - 2 * inset, 0), std::max(Height() - 2 * inset, 0));
}

TPoint TWinControl::ClientOrigin() const {
    const Integer inset = FBorderWidth + FrameWidth();
    return Point(inset, inset);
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

// ---------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FSurface(std::make_unique<QImage>()), FCanvas(std::make_unique<TCanvas>()) {
    WatchCanvas();
}

TCustomControl::TCustomControl(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, parent), FSurface(std::make_unique<QImage>()), FCanvas(std::make_unique<TCanvas>()) {
    WatchCanvas();
}

TCustomControl::~TCustomControl() {
    Destroying();
    FCanvas->SetTarget(nullptr);
}

void TCustomControl::WatchCanvas() {
    // Drawing changes the client area only: the border keeps what it
    // showed, and the paint event need not fill it again.
    FCanvas->OnChange = [this] {
        ++FSurfaceVersion;
        // The paint event that runs Paint shows what it draws.
        if (!Widget() || FPainting) return;
        const TPoint origin = ClientOrigin();
        Widget()->update(origin.X, origin.Y, FSurfaceSize.cx, FSurfaceSize.cy);
    };
}

TCanvas& TCustomControl::Canvas() {
    BringSurfaceUpToDate();
    if (FSurfaceUnfilled) {
        FSurface->fill(ToQColor(Color()));
        FSurfaceUnfilled = false;
    }
    // What is drawn now may be more than Paint draws: the surface stays
    // until a Paint replaces it.
    if (!FPainting) FState = TSurfaceState::Drawn;
    return *FCanvas;
}

TCanvas& TCustomControl::WholeCanvas() {
    EnsureSurface(false);
    FSurfaceUnfilled = false;
    if (!FPainting) FState = TSurfaceState::Current;
    return *FCanvas;
}

void TCustomControl::Paint() {}

void TCustomControl::Invalidate() {
    FState = TSurfaceState::Stale;
    ++FSurfaceVersion;
    TWinControl::Invalidate();
}

void TCustomControl::InvalidateClient() {
    FState = TSurfaceState::Stale;
    ++FSurfaceVersion;
    if (!Widget()) return;
    const TPoint origin = ClientOrigin();
    const TRect client = ClientRect();
    Widget()->update(origin.X, origin.Y, client.Right, client.Bottom);
}

const QImage& TCustomControl::Surface() {
    BringSurfaceUpToDate();
    return *FSurface;
}

std::uint64_t TCustomControl::SurfaceVersion() {
    // A surface of the wrong size is a new one, whether or not anyone has
    // drawn yet; one let go keeps its version, for the backing store still
    // shows its picture.
    if (FState != TSurfaceState::Shown) EnsureSurface(true);
    return FSurfaceVersion;
}

void TCustomControl::BringSurfaceUpToDate() {
    if (FPainting) return;
    // Not filled: a new surface is stale, so Paint runs next and draws it
    // (a Paint that drew nothing leaves the control's colour, below).
    EnsureSurface(false);
    if (FState != TSurfaceState::Stale) return;
    struct PaintingScope {
        bool& Flag;
        explicit PaintingScope(bool& flag) : Flag(flag) { Flag = true; }
        ~PaintingScope() { Flag = false; }
    } painting(FPainting);
    FState = TSurfaceState::Current;
    Paint();
    // A Paint that drew nothing this time leaves the control's colour, never
    // what the buffer held before.
    if (FSurfaceUnfilled) {
        FSurface->fill(ToQColor(Color()));
        FSurfaceUnfilled = false;
    }
}

void TCustomControl::EnsureSurface(bool fill) {
    const TRect client = ClientRect();
    const double ratio = PixelRatio();
    const bool sized =
        FSurfaceSize.cx == client.Right && FSurfaceSize.cy == client.Bottom && FCanvas->PixelRatio() == ratio;
    const Integer width = ToDevice(client.Right, ratio), height = ToDevice(client.Bottom, ratio);
    // Nothing to do for a surface of the right size, or for one that has no
    // pixels to hold.
    if (sized && (!FSurface->isNull() || width <= 0 || height <= 0)) return;
    FCanvas->SetTarget(nullptr);
    FCanvas->SetPixelRatio(ratio);
    if (width > 0 && height > 0) {
        *FSurface = pixels::NewImage(width, height);
        if (!FSurface->isNull() && ratio != 1.0) FSurface->setDevicePixelRatio(ratio);
        if (fill && !FSurface->isNull()) FSurface->fill(ToQColor(Color()));
    } else {
        *FSurface = QImage();
    }
    FSurfaceUnfilled = !fill && !FSurface->isNull();
    FSurfaceSize = TSize{client.Right, client.Bottom};
    FCanvas->SetTarget(FSurface->isNull() ? nullptr : FSurface.get());
    // A new surface holds no picture yet; one resized while a Paint runs
    // is drawn by that Paint.
    if (!FPainting) FState = TSurfaceState::Stale;
    ++FSurfaceVersion;
}

bool TCustomControl::WidgetEvent(QEvent* event) {
    if (event->type() != QEvent::Paint) return TWinControl::WidgetEvent(event);
    BringSurfaceUpToDate();
    // Let the canvas finish with the surface before it is read.
    FCanvas->SetTarget(nullptr);
    QPainter painter(Widget());
    const TPoint origin = ClientOrigin();
    const QRect client(origin.X, origin.Y, FSurfaceSize.cx, FSurfaceSize.cy);
    // The non-client border shows the control's colour, where the platform
    // asks for it (not after a drawing, which touches the client area only).
    const QRegion& asked = static_cast<QPaintEvent*>(event)->region();
    if (!client.contains(asked.boundingRect())) {
        const QColor border = ToQColor(Color());
        const QRegion frame = asked.subtracted(QRegion(client));
        for (const QRect& r : frame) painter.fillRect(r, border);
    }
    if (!FSurface->isNull()) painter.drawImage(origin.X, origin.Y, *FSurface);
    if (FocusFrame())
        PaintFocusFrame(painter, Widget(), Bounds(origin.X, origin.Y, FSurfaceSize.cx, FSurfaceSize.cy), Color());
    painter.end();
    if (!FKeepSurface && FState == TSurfaceState::Current && !FSurface->isNull()) {
        // Shown: the backing store holds the picture now. The size stays, as
        // that of the picture shown.
        *FSurface = QImage();
        FSurfaceUnfilled = false;
        FState = TSurfaceState::Shown;
        return true;
    }
    FCanvas->SetTarget(FSurface->isNull() ? nullptr : FSurface.get());
    return true;
}

// ---------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
    AttachWidget(new ControlWidget(false, nullptr), true);
}

}  // namespace vcl
