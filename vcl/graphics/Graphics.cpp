/*
 * Implements the fonts, pens, brushes, canvas and bitmaps that controls draw with. A canvas keeps
 * the font, pen, brush and pen position, turns colours into pixels at the moment of drawing, and
 * hands the work to its engine, which writes into a borrowed image. Drawing calls end by telling
 * the owner through OnChange, even if nothing was painted. A bitmap owns both an image and a
 * canvas and lets the engine hold fills back, so the engine must materialize them before the image
 * is read or replaced. Size and ratio changes of a bitmap all go through Resize.
 */
#include "vcl/graphics/Graphics.h"

#include <QFont>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vcl/graphics/internal/CanvasEngine.h"
#include "vcl/graphics/internal/FontCache.h"
#include "vcl/graphics/internal/PixelBuffers.h"

namespace vcl {

namespace {

// a * b / c rounded to the nearest, a half away from zero, as the Windows
// MulDiv the VCL converts font sizes with; kept inside the Integer range.
Integer MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    // The rounding works on the magnitude and the sign is put back afterwards, so both signs round
    // alike; c must be positive. 8 points give (768 + 36) / 72 = 11 pixels, and 11 pixels give
    // (792 + 48) / 96 = 8 points again.
    const std::int64_t n = a * b;
    const std::int64_t q = (std::llabs(n) + c / 2) / c;
    return static_cast<Integer>(std::clamp<std::int64_t>(n < 0 ? -q : q, INT32_MIN, INT32_MAX));
}

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

}  // namespace

// ---------------------------------------------------------------------------
// Device pixels

Integer ScaleEdge(Integer x, double ratio) {
    // floor(d + 0.5) sends a half upwards on both sides of zero: at ratio 1.5, edge 1 becomes 2
    // and edge -1 becomes -1. The clamp comes before the cast because converting an out-of-range
    // double to an integer is undefined.
    const double d = std::floor(double(x) * ratio + 0.5);
    return static_cast<Integer>(std::clamp<double>(d, INT32_MIN, INT32_MAX));
}

// ---------------------------------------------------------------------------
// TFont

TFont::TFont() = default;
TFont::~TFont() = default;

void TFont::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TFont*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The fields are written directly, not through the setters, so the owner hears of one change
    // instead of one for each attribute.
    FName = other->FName;
    FHeight = other->FHeight;
    FColor = other->FColor;
    FStyle = other->FStyle;
    FPitch = other->FPitch;
    FCharset = other->FCharset;
    Changed();
}

void TFont::SetName(const String& name) {
    if (name == FName) return;
    FName = name;
    Changed();
}

Integer TFont::Size() const {
    // Widened before the negation, since the lowest Integer has no positive counterpart in 32
    // bits.
    if (FHeight < 0) return MulDiv(-std::int64_t(FHeight), kPointsPerInch, kScreenDpi);
    if (FHeight == 0) return 0;
    return MulDiv(PixelSize(), kPointsPerInch, kScreenDpi);
}

// A size of 0 or less stands for a font that draws nothing; unlike a
// negative Height it never means a cell height.
void TFont::SetSize(Integer size) { SetHeight(size > 0 ? -MulDiv(size, kScreenDpi, kPointsPerInch) : 0); }

void TFont::SetHeight(Integer height) {
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

Integer TFont::PixelSize() const {
    // The magnitude of the lowest Integer is one more than INT32_MAX, hence the cut.
    if (FHeight < 0) return static_cast<Integer>(std::min<std::int64_t>(-std::int64_t(FHeight), INT32_MAX));
    if (FHeight == 0) return 0;
    // A cell height maps to a pixel size only for a particular face, so the lookup needs name,
    // styles and pitch; colour and charset play no part. fpVariable gives the same key as
    // fpDefault.
    text::FontKey key{FName, 0, FStyle.ToBits(), FPitch == fpFixed};
    return text::CellHeightToPixelSize(key, FHeight);
}

QFont TFont::ToQFont() const {
    QFont f;
    if (!FName.empty()) f.setFamily(QString::fromStdString(FName));
    // Qt has no font of size 0; a widget gets its smallest instead.
    f.setPixelSize(std::clamp(PixelSize(), 1, text::kMaxPixelSize));
    f.setBold(FStyle.Contains(fsBold));
    f.setItalic(FStyle.Contains(fsItalic));
    f.setUnderline(FStyle.Contains(fsUnderline));
    f.setStrikeOut(FStyle.Contains(fsStrikeOut));
    if (FPitch == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    return f;
}

void TFont::Changed() {
    // Calling an empty std::function throws, so an unset handler has to be tested for.
    if (OnChange) OnChange();
}

// ---------------------------------------------------------------------------
// TPen, TBrush

void TPen::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TPen*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    FColor = other->FColor;
    FWidth = other->FWidth;
    FStyle = other->FStyle;
}

void TBrush::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TBrush*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    FColor = other->FColor;
    FStyle = other->FStyle;
}

// ---------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas() : FEngine(std::make_unique<TCanvasEngine>()) {}

// Defined here because the header only forward-declares TCanvasEngine, and unique_ptr needs the
// complete type to delete it.
TCanvas::~TCanvas() = default;

TCanvasEngine& TCanvas::Engine() { return *FEngine; }

void TCanvas::SetTarget(QImage* image) {
    FTarget = image;
    FEngine->SetTarget(image);
}

void TCanvas::SetPixelRatio(double ratio) {
    // Normalized once here, so that the canvas and its engine hold the same usable ratio.
    FPixelRatio = NormalizePixelRatio(ratio);
    FEngine->SetPixelRatio(FPixelRatio);
}

void TCanvas::Changed() {
    if (OnChange) OnChange();
}

void TCanvas::FillRect(const TRect& rect) {
    if (FBrush.Style() != bsClear) FEngine->FillRect(rect, ColorToPixel(FBrush.Color()));
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    if (FBrush.Style() != bsClear && !r.IsEmpty()) {
        const std::uint32_t pixel = ColorToPixel(FBrush.Color());
        FEngine->FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1), pixel);
        // The four strips share no corner: for (0, 0, 10, 5) the top takes row 0, the bottom row 4
        // and the sides rows 1 to 3. A rectangle one pixel high is already complete with its top
        // strip.
        if (r.Bottom - 1 > r.Top) {
            FEngine->FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), pixel);
            FEngine->FillRect(Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), pixel);
            FEngine->FillRect(Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1), pixel);
        }
    }
    Changed();
}

void TCanvas::MoveTo(Integer x, Integer y) {
    FPenPos = Point(x, y);
    FEngine->BreakPath();
}

void TCanvas::LineTo(Integer x, Integer y) {
    const TPoint to = Point(x, y);
    if (FPen.Style() != psClear) FEngine->Line(FPenPos, to, FPen.Width(), ColorToPixel(FPen.Color()));
    FPenPos = to;
    Changed();
}

void TCanvas::Polyline(const TPoint* points, Integer count) {
    if (points && count >= 2 && FPen.Style() != psClear) {
        const std::uint32_t pixel = ColorToPixel(FPen.Color());
        // Breaking the path on both sides keeps these segments from joining a line drawn before or
        // after them. FPenPos is left alone, so a later LineTo starts from the old pen position,
        // not from the last point here.
        FEngine->BreakPath();
        for (Integer i = 1; i < count; ++i) FEngine->Line(points[i - 1], points[i], FPen.Width(), pixel);
        FEngine->BreakPath();
    }
    Changed();
}

void TCanvas::TextOut(Integer x, Integer y, const String& text) {
    const std::uint32_t background = ColorToPixel(FBrush.Color());
    // The first null means no clipping, the last argument no background. The engine gets the
    // address of a local, which lives until the call returns.
    FEngine->Text(x, y, nullptr, text, FFont, FBrush.Style() == bsSolid ? &background : nullptr);
    // As the VCL does, the pen moves to the end of the text.
    FPenPos = Point(
        static_cast<Integer>(std::clamp<std::int64_t>(std::int64_t(x) + TextWidth(text), INT32_MIN, INT32_MAX)), y);
    Changed();
}

void TCanvas::TextRect(const TRect& clip, Integer x, Integer y, const String& text) {
    // A solid brush makes the whole rectangle the text's opaque background,
    // as ExtTextOut with ETO_OPAQUE does.
    if (FBrush.Style() == bsSolid) FEngine->FillRect(clip, ColorToPixel(FBrush.Color()));
    // No background is passed, as the fill above has already covered the clip, text cell included.
    FEngine->Text(x, y, &clip, text, FFont, nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const String& text) { return FEngine->Measure(text, FFont); }

Integer TCanvas::TextWidth(const String& text) { return TextExtent(text).cx; }

// The height of a line does not depend on its text, so no layout is needed.
Integer TCanvas::TextHeight(const String& text) { return text.empty() ? 0 : FEngine->LineHeight(FFont); }

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    FEngine->CopyFrom(dest, source.Engine(), sourceRect);
    Changed();
}

TColor TCanvas::Pixel(Integer x, Integer y) const { return FEngine->Pixel(x, y); }

// ---------------------------------------------------------------------------
// TBitmap

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(std::make_unique<TCanvas>()) {
    // Nobody reads a bitmap's pixels but through it, so its fills may wait.
    FCanvas->Engine().SetDeferredFills(true);
}

TBitmap::~TBitmap() {
    // Fills still held are dropped instead of drawn, because the picture goes away with the
    // bitmap.
    FCanvas->Engine().DiscardHeldFills();
    FCanvas->SetTarget(nullptr);
}

Integer TBitmap::Width() const { return FWidth; }
Integer TBitmap::Height() const { return FHeight; }
void TBitmap::SetWidth(Integer width) { Resize(width, FHeight, FPixelRatio); }
void TBitmap::SetHeight(Integer height) { Resize(FWidth, height, FPixelRatio); }
// Resize compares ratios for equality, so it must get the normalized value: a NaN would differ
// from every stored ratio and rebuild the image each time.
void TBitmap::SetPixelRatio(double ratio) { Resize(FWidth, FHeight, NormalizePixelRatio(ratio)); }

const QImage& TBitmap::Image() const {
    // Held fills reach the image only now; without this the caller could see pixels from before
    // them.
    FCanvas->Engine().Materialize();
    return *FImage;
}

void TBitmap::Resize(Integer width, Integer height, double ratio) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Tested after the clamping, so a negative size on a side that is already 0 changes nothing.
    if (width == FWidth && height == FHeight && ratio == FPixelRatio) return;
    TCanvasEngine& engine = FCanvas->Engine();
    // The old picture survives in the part both sizes share; unless it is
    // still the untouched white of a new bitmap, it is copied over (scaled,
    // when the ratio changed).
    engine.Materialize();
    const bool keep = !FImage->isNull();
    QImage old;
    // QImage shares its data implicitly, so this copies no pixels, and old keeps them when *FImage
    // is replaced below.
    if (keep) old = *FImage;
    const double oldRatio = FPixelRatio;
    const Integer oldWidth = FWidth, oldHeight = FHeight;
    // The canvas lets go of the image before it is replaced, and gets it back only once the new
    // one exists.
    FCanvas->SetTarget(nullptr);
    FWidth = width;
    FHeight = height;
    if (ratio != FPixelRatio) {
        FPixelRatio = ratio;
        FCanvas->SetPixelRatio(ratio);
    }
    *FImage = pixels::NewImage(ToDevice(width, ratio), ToDevice(height, ratio));
    // Reached with a side of 0 or a failed allocation. The new size and ratio stay recorded, and
    // the canvas stays without a target.
    if (FImage->isNull()) return;
    if (ratio != 1.0) FImage->setDevicePixelRatio(ratio);
    FCanvas->SetTarget(FImage.get());
    if (!keep) {
        // The white is left pending in the engine instead of being written to the new image at
        // once.
        engine.SetPendingFill(ColorToPixel(clWhite));
        return;
    }
    // White goes on first, as the copy below covers only the shared part: widening from 100 to 150
    // leaves 50 white columns.
    FImage->fill(0xFFFFFFFFu);
    if (ratio == oldRatio) {
        const int w = std::min(old.width(), FImage->width()), h = std::min(old.height(), FImage->height());
        // Copied row by row because images of different widths can have different strides; each
        // pixel takes 4 bytes.
        for (int y = 0; y < h; ++y)
            std::memcpy(FImage->scanLine(y), old.constScanLine(y), static_cast<std::size_t>(w) * 4);
        return;
    }
    // The shared part is taken in logical pixels and converted at each image's own ratio. Going
    // from 1 to 1.5, a 100 x 50 picture is read as 100 x 50 device pixels and written as 150 x 75.
    const TRect shared = Rect(0, 0, std::min(oldWidth, width), std::min(oldHeight, height));
    const auto surfaceOf = [](QImage& image) {
        // The stride is passed in pixels, so the bytes per line are divided by 4.
        return raster::Surface{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                               image.bytesPerLine() / 4};
    };
    raster::CopyPixels(surfaceOf(*FImage), ToDevice(shared, ratio), surfaceOf(old), ToDevice(shared, oldRatio));
}

}  // namespace vcl
