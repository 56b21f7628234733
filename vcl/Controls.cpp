#include "vcl/Controls.h"

#include "vcl/Menus.h"
#include "vcl/PixelBuffers.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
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

QColor ToQColor(TColor color) { return QColor::fromRgb(ColorToPixel(color)); }

// The plain widget a windowed control stands on. It paints nothing by
// itself: the control does, from its event filter.
// Mouse presses and clicks stay with the control under the pointer, as
// window messages do; context-menu requests travel up to the parent until a
// control with a pop-up menu takes them.
class ControlWidget : public QWidget {
public:
    explicit ControlWidget(bool opaque) {
        if (opaque)
            setAttribute(Qt::WA_OpaquePaintEvent);
        else
            setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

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
    if (FParent) FParent->RemoveControl(this);
    if (FWidget) {
        FWidget->removeEventFilter(this);
        delete FWidget;
        FWidget = nullptr;
    }
}

void TControl::AttachWidget(QWidget* widget) {
    FWidget = widget;
    FWidget->installEventFilter(this);
    FWidget->setFont(FFont->ToQFont());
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
    if (FWidget && (FParent || FWidget->isWindow())) FWidget->setVisible(visible);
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
    if (parentFont) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // Copying the parent's font fires OnChange, which would clear
    // ParentFont; the copy is the parent's font, so keep the flag.
    FFont->Assign(FParent->Font());
    FParentFont = true;
}

void TControl::FontChanged() {
    if (FWidget) FWidget->setFont(FFont->ToQFont());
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
    if (operation == opRemove && component && component == FPopupMenu)
        FPopupMenu = nullptr;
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

void TControl::Show() {
    FVisible = true;
    if (!FWidget) return;
    if (FWidget->isWindow() || FParent) FWidget->show();
    if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (FWidget) FWidget->raise();
}

bool TControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FWidget || !FWidget) return false;
    if (event->type() == QEvent::Paint) FPaintPending = false;
    // A control on its way out (its form's OnDestroy has run) takes no more
    // events from the platform.
    if (ComponentState().Contains(csDestroying)) return false;
    // Widget events are where the platform calls in: an exception from a
    // handler goes to the application and the program goes on. The widget's
    // own handling runs inside the scope too (this filter is the last one
    // before it), since the signals it emits (clicked, valueChanged) run the
    // controls' events.
    TPlatformScope scope;
    bool consumed = false;
    PlatformCall([&] {
        consumed = WidgetEvent(event);
        if (!consumed) {
            static_cast<QObject*>(watched)->event(event);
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
            // The nearest pop-up menu up the parent chain opens, as in the
            // VCL; a control without one lets the event go to its parent.
            if (FPopupMenu) {
                auto* e = static_cast<QContextMenuEvent*>(event);
                PopupMenuAt(FPopupMenu, Point(e->globalPos().x(), e->globalPos().y()));
                return true;
            }
            event->ignore();
            return false;
        }
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner) {
    AttachWidget(widget ? widget : new ControlWidget(true));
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
    FControls.push_back(control);
    control->FParent = this;
    if (control->FWidget && Widget()) {
        control->FWidget->setParent(Widget());
        control->ApplyGeometry();
        control->FWidget->setVisible(control->FVisible);
    }
    if (control->FParentFont) control->ParentFontChanged();
    if (control->FParentColor) control->ColorChanged();
    control->UpdateToolTip();
    if (control->FAlign != alNone) Realign();
    ChildrenChanged();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end()) return;
    FControls.erase(it);
    if (control->FParentColor) control->FColor = Color();
    control->FParent = nullptr;
    if (control->FWidget && !control->FWidget->isWindow()) {
        control->FWidget->hide();
        control->FWidget->setParent(nullptr);
    }
    if (!ComponentState().Contains(csDestroying)) {
        if (control->FAlign != alNone) Realign();
        ChildrenChanged();
    }
}

void TWinControl::ChildrenChanged() {}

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

void TWinControl::AdjustClientRect(TRect& /*rect*/) const {}

void TWinControl::Realign() { AlignControls(); }

void TWinControl::EnableAlign() {
    if (FAlignDisabled > 0 && --FAlignDisabled == 0) Realign();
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
            DoEnter();
            return false;
        case QEvent::FocusOut:
            DoExit();
            return false;
        case QEvent::Paint: {
            // A plain windowed control shows its colour.
            QPainter painter(Widget());
            painter.fillRect(Widget()->rect(), ToQColor(Color()));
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
    // Drawing changes the client area only: the border keeps what it
    // showed, and the paint event need not fill it again.
    FCanvas->OnChange = [this] {
        ++FSurfaceVersion;
        // Inside the paint event the surface is shown as it is drawn.
        if (!Widget() || FInPaintEvent) return;
        const TPoint origin = ClientOrigin();
        Widget()->update(origin.X, origin.Y, FSurface->width(), FSurface->height());
    };
}

TCanvas& TCustomControl::Canvas() {
    if (FSurfaceReleased) RestoreSurface();
    EnsureSurface();
    // What is drawn now may be more than Paint draws: the surface stays.
    FSurfaceWhole = false;
    return *FCanvas;
}

TCanvas& TCustomControl::WholeCanvas() {
    FSurfaceReleased = false;
    EnsureSurface(false);
    FSurfaceWhole = true;
    return *FCanvas;
}

void TCustomControl::RestoreSurface() {
    FSurfaceReleased = false;
    EnsureSurface();
    // A new picture: nothing of the one let go is on the surface.
    ++FSurfaceVersion;
    FSurfaceValid = true;
    Paint();
}

TCustomControl::~TCustomControl() {
    Destroying();
    FCanvas->SetTarget(nullptr);
}

void TCustomControl::Paint() {}

void TCustomControl::Invalidate() {
    FSurfaceValid = false;
    ++FSurfaceVersion;
    TWinControl::Invalidate();
}

const QImage& TCustomControl::Surface() {
    if (FSurfaceReleased) RestoreSurface();
    return *FSurface;
}

std::uint64_t TCustomControl::SurfaceVersion() {
    if (!FSurfaceReleased) EnsureSurface();
    return FSurfaceVersion;
}

void TCustomControl::EnsureSurface(bool fill) {
    const TRect client = ClientRect();
    if (FSurface->width() == client.Right && FSurface->height() == client.Bottom) return;
    FCanvas->SetTarget(nullptr);
    if (client.Right > 0 && client.Bottom > 0) {
        *FSurface = pixels::NewImage(client.Right, client.Bottom);
        if (fill) FSurface->fill(ToQColor(Color()));
    } else {
        *FSurface = QImage();
    }
    FCanvas->SetTarget(FSurface->isNull() ? nullptr : FSurface.get());
    FSurfaceValid = false;
    ++FSurfaceVersion;
}

bool TCustomControl::WidgetEvent(QEvent* event) {
    if (event->type() != QEvent::Paint) return TWinControl::WidgetEvent(event);
    {
        // Taken down however Paint leaves.
        struct InPaintEvent {
            bool& Flag;
            explicit InPaintEvent(bool& flag) : Flag(flag) { Flag = true; }
            ~InPaintEvent() { Flag = false; }
        } inPaintEvent(FInPaintEvent);
        if (FSurfaceReleased) {
            RestoreSurface();
        } else {
            EnsureSurface();
            if (!FSurfaceValid) {
                FSurfaceValid = true;
                Paint();
            }
        }
    }
    // Let the canvas finish with the surface before it is read.
    FCanvas->SetTarget(nullptr);
    QPainter painter(Widget());
    const TPoint origin = ClientOrigin();
    const QRect client(origin.X, origin.Y, FSurface->width(), FSurface->height());
    // The non-client border shows the control's colour, where the platform
    // asks for it (not after a drawing, which touches the client area only).
    const QRegion& asked = static_cast<QPaintEvent*>(event)->region();
    if (!client.contains(asked.boundingRect())) {
        const QColor border = ToQColor(Color());
        const QRegion frame = asked.subtracted(QRegion(client));
        for (const QRect& r : frame) painter.fillRect(r, border);
    }
    if (!FSurface->isNull()) painter.drawImage(origin.X, origin.Y, *FSurface);
    painter.end();
    if (!FKeepSurface && FSurfaceWhole && FSurfaceValid && !FSurface->isNull()) {
        // Shown: the backing store holds the picture now.
        *FSurface = QImage();
        FSurfaceReleased = true;
        return true;
    }
    FCanvas->SetTarget(FSurface->isNull() ? nullptr : FSurface.get());
    return true;
}

// ---------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
    AttachWidget(new ControlWidget(false));
}

}  // namespace vcl
