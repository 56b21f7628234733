// TCustomControl and the life cycle of its surface.
#include "vcl/controls/Controls.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "vcl/controls/internal/FocusRing.h"
#include "vcl/controls/internal/QtConversions.h"
#include "vcl/graphics/internal/PixelBuffers.h"

namespace vcl {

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

}  // namespace vcl
