#include "vcl/graphics/internal/CanvasEngine.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "vcl/graphics/internal/GlyphCache.h"

namespace vcl {

namespace {

constexpr unsigned kUnderline = 1u << fsUnderline;
constexpr unsigned kStrikeOut = 1u << fsStrikeOut;

Integer ClampToInteger(std::int64_t v) {
    return static_cast<Integer>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

TRect Rect64(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return TRect{ClampToInteger(left), ClampToInteger(top), ClampToInteger(right), ClampToInteger(bottom)};
}

}  // namespace

TCanvasEngine::TCanvasEngine() = default;
TCanvasEngine::~TCanvasEngine() = default;

void TCanvasEngine::SetTarget(QImage* image) {
    Materialize();
    FTarget = image;
    FJoinValid = false;
}

void TCanvasEngine::SetPixelRatio(double ratio) {
    Materialize();
    FRatio = ratio;
    FScaled = ratio != 1.0;
    FJoinValid = false;
}

bool TCanvasEngine::HasPixels() const { return FTarget && !FTarget->isNull() && FTarget->depth() == 32; }

void TCanvasEngine::SetPendingFill(std::uint32_t pixel) {
    if (!HasPixels()) return;
    Hold(Rect(0, 0, FTarget->width(), FTarget->height()), pixel);
}

void TCanvasEngine::Materialize() {
    if (FHeld.empty()) return;
    raster::Surface s;
    if (Acquire(s))
        for (const HeldFill& f : FHeld) raster::FillRect(s, f.Rect, f.Pixel);
    FHeld.clear();
}

void TCanvasEngine::Hold(const TRect& rect, std::uint32_t pixel) {
    // Enough for a paint's fills; past that the fills are painted so that
    // the cutting below stays cheap.
    constexpr std::size_t kMostHeld = 64;
    if (FHeld.size() >= kMostHeld) Materialize();
    // Every held fill gives up what the new one covers, keeping at most four
    // pieces: the bands above and below it and the parts left and right.
    FPieces.clear();
    std::size_t n = FHeld.size();
    for (std::size_t i = 0; i < n;) {
        const TRect p = FHeld[i].Rect;
        if (p.Left >= rect.Right || rect.Left >= p.Right || p.Top >= rect.Bottom || rect.Top >= p.Bottom) {
            ++i;
            continue;
        }
        const std::uint32_t colour = FHeld[i].Pixel;
        if (p.Top < rect.Top) FPieces.push_back({Rect(p.Left, p.Top, p.Right, rect.Top), colour});
        if (rect.Bottom < p.Bottom) FPieces.push_back({Rect(p.Left, rect.Bottom, p.Right, p.Bottom), colour});
        const Integer top = std::max(p.Top, rect.Top), bottom = std::min(p.Bottom, rect.Bottom);
        if (p.Left < rect.Left) FPieces.push_back({Rect(p.Left, top, rect.Left, bottom), colour});
        if (rect.Right < p.Right) FPieces.push_back({Rect(rect.Right, top, p.Right, bottom), colour});
        FHeld[i] = FHeld.back();
        FHeld.pop_back();
        --n;
    }
    FHeld.insert(FHeld.end(), FPieces.begin(), FPieces.end());
    FHeld.push_back({rect, pixel});
}

bool TCanvasEngine::Acquire(raster::Surface& s) {
    if (!HasPixels()) return false;
    // bits() detaches an image that shares its pixels with a copy, so a
    // copy taken earlier keeps what it showed.
    s.Bits = reinterpret_cast<std::uint32_t*>(FTarget->bits());
    s.Width = FTarget->width();
    s.Height = FTarget->height();
    s.Stride = FTarget->bytesPerLine() / 4;
    return s.Bits != nullptr;
}

void TCanvasEngine::FillRect(const TRect& rect, std::uint32_t pixel) {
    FJoinValid = false;
    if (FScaled) {
        FillScaled(rect, pixel);
        return;
    }
    FillDevice(rect, pixel);
}

void TCanvasEngine::FillScaled(const TRect& rect, std::uint32_t pixel) { FillDevice(ToDevice(rect, FRatio), pixel); }

[[gnu::always_inline]] inline void TCanvasEngine::FillDevice(const TRect& rect, std::uint32_t pixel) {
    if (!HasPixels()) return;
    const TRect r = raster::Intersect(rect, Rect(0, 0, FTarget->width(), FTarget->height()));
    if (r.IsEmpty()) return;
    if (FDeferFills) {
        Hold(r, pixel);
        return;
    }
    Materialize();
    raster::Surface s;
    if (Acquire(s)) raster::FillRect(s, r, pixel);
}

void TCanvasEngine::Line(TPoint from, TPoint to, int width, std::uint32_t pixel) {
    // A segment of no length draws nothing and leaves the path as it was.
    if (from == to) return;
    const bool join = FJoinValid && FJoinAt == from && FJoinWidth == width && FJoinPixel == pixel;
    FJoinValid = true;
    FJoinAt = to;
    FJoinWidth = width;
    FJoinPixel = pixel;
    Materialize();
    raster::Surface s;
    if (!Acquire(s)) return;
    if (FScaled) {
        ScaledLine(s, from, to, width, pixel, join);
        return;
    }
    raster::DrawLine(s, s.Bounds(), from, to, width, pixel);
    if (join) raster::FillJoin(s, s.Bounds(), from, width, pixel);
}

void TCanvasEngine::ScaledLine(const raster::Surface& s, TPoint from, TPoint to, int width, std::uint32_t pixel,
                               bool join) {
    const std::int64_t w = std::max(1, width);
    // An axis-aligned line, and the square join of a narrow pen, is the
    // logical box it covers, mapped edge by edge as a fill is.
    auto fillBox = [&](std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        raster::FillRect(s, ToDevice(Rect64(left, top, right, bottom), FRatio), pixel);
    };
    // Across the line the pen keeps one device width wherever it lies,
    // round(w * ratio) from the device edge of its logical edge: mapped
    // edge by edge, a one-pixel line at 1.25 or 1.5 would be one device
    // pixel wide here and two there, and grids would look uneven.
    const std::int64_t across =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(double(w) * FRatio + 0.5)));
    if (from.X == to.X || from.Y == to.Y) {
        if (from.X == to.X) {
            const std::int64_t left = std::int64_t(from.X) - w / 2;
            const bool down = to.Y > from.Y;
            const TRect box = ToDevice(
                Rect64(left, down ? from.Y : std::int64_t(to.Y) + 1, left + w, down ? to.Y : std::int64_t(from.Y) + 1),
                FRatio);
            raster::FillRect(s, Rect64(box.Left, box.Top, box.Left + across, box.Bottom), pixel);
        } else {
            const std::int64_t top = std::int64_t(from.Y) - w / 2;
            const bool right = to.X > from.X;
            const TRect box = ToDevice(
                Rect64(right ? from.X : std::int64_t(to.X) + 1, top, right ? to.X : std::int64_t(from.X) + 1, top + w),
                FRatio);
            raster::FillRect(s, Rect64(box.Left, box.Top, box.Right, box.Top + across), pixel);
        }
    }
    // Elsewhere the pen is the scaled one, and its centre line the scaled
    // centre line of the logical pen: a pixel centre for an odd width, a
    // pixel edge for an even one, in logical and in device pixels alike.
    const double scaled = std::max(1.0, std::floor(double(w) * FRatio + 0.5));
    const int dw = static_cast<int>(std::min<double>(scaled, text::kMaxPixelSize));
    const double centre = (w & 1) ? 0.5 : 0.0;
    const double edge = (dw & 1) ? 0.0 : 0.5;
    auto device = [&](Integer v) {
        const double d = std::floor((double(v) + centre) * FRatio + edge);
        return static_cast<Integer>(std::clamp<double>(d, INT32_MIN, INT32_MAX));
    };
    const TPoint a = Point(device(from.X), device(from.Y));
    if (from.X != to.X && from.Y != to.Y) {
        const TPoint b = Point(device(to.X), device(to.Y));
        if (a != b) raster::DrawLine(s, s.Bounds(), a, b, dw, pixel);
    }
    if (!join || w < 2) return;
    if (w <= 3) {
        const std::int64_t left = std::int64_t(from.X) - w / 2, top = std::int64_t(from.Y) - w / 2;
        fillBox(left, top, left + w, top + w);
    } else {
        raster::FillJoin(s, s.Bounds(), a, dw, pixel);
    }
}

const text::FontFace* TCanvasEngine::Face(const TFont& font) {
    return Lookup(font, std::min(font.PixelSize(), text::kMaxPixelSize), FFace);
}

const text::FontFace* TCanvasEngine::DeviceFace(const TFont& font) {
    if (!FScaled) return Face(font);
    const double size = std::floor(double(font.PixelSize()) * FRatio + 0.5);
    return Lookup(font, static_cast<Integer>(std::min<double>(size, text::kMaxPixelSize)), FDeviceFace);
}

[[gnu::always_inline]] inline const text::FontFace* TCanvasEngine::Lookup(const TFont& font, Integer size,
                                                                          std::shared_ptr<const text::FontFace>& held) {
    if (size <= 0) return nullptr;
    const unsigned style = font.Style().ToBits();
    const bool fixed = font.Pitch() == fpFixed;
    // The last few fonts asked for, on any canvas of the thread, so that a
    // paint that goes back and forth between a cell's font and its digits'
    // in a new bitmap each time looks each up once. The font cache owns the
    // fonts (and frees them before the application object goes); these only
    // point at them, and this canvas holds the one it draws with.
    struct RecentFace {
        String Name;
        Integer Size = 0;
        unsigned Style = 0;
        bool Fixed = false;
        std::weak_ptr<const text::FontFace> Face;
    };
    constexpr std::size_t kRecentFaces = 4;
    thread_local RecentFace recent[kRecentFaces];
    thread_local std::size_t next = 0;
    if (held && size == held->Key.PixelSize && style == held->Key.Style && fixed == held->Key.FixedPitch &&
        font.Name() == held->Key.Name)
        return held.get();
    for (const RecentFace& r : recent)
        if (size == r.Size && style == r.Style && fixed == r.Fixed && font.Name() == r.Name)
            if ((held = r.Face.lock())) return held.get();
    held = text::FindFont(text::FontKey{font.Name(), size, style, fixed});
    RecentFace& r = recent[next++ % kRecentFaces];
    r.Face = held;
    r.Name = font.Name();
    r.Size = size;
    r.Style = style;
    r.Fixed = fixed;
    return held.get();
}

TSize TCanvasEngine::Measure(const String& text, const TFont& font) {
    if (text.empty()) return TSize{};
    const text::FontFace* face = Face(font);
    if (!face) return TSize{};
    return TSize{text::Shape(*face, text)->Width, face->Height};
}

Integer TCanvasEngine::LineHeight(const TFont& font) {
    const text::FontFace* face = Face(font);
    return face ? face->Height : 0;
}

void TCanvasEngine::Text(Integer x, Integer y, const TRect* clip, const String& string, const TFont& font,
                         const std::uint32_t* background) {
    FJoinValid = false;
    if (string.empty()) return;
    const text::FontFace* face = Face(font);
    if (!face) return;
    Materialize();
    raster::Surface s;
    if (!Acquire(s)) return;
    const unsigned style = font.Style().ToBits();
    const std::uint32_t pixel = ColorToPixel(font.Color());
    if (FScaled) {
        // The text cell and the clip are logical rectangles; the glyphs are
        // the device font's, from the device position of (x, y).
        const TRect box = clip ? raster::Intersect(ToDevice(*clip, FRatio), s.Bounds()) : s.Bounds();
        if (box.IsEmpty()) return;
        if (background) {
            const std::int64_t right = std::int64_t(x) + text::Shape(*face, string)->Width;
            const TRect cell = ToDevice(Rect64(x, y, right, std::int64_t(y) + face->Height), FRatio);
            raster::FillRect(s, raster::Intersect(cell, box), *background);
        }
        const text::FontFace* device = DeviceFace(font);
        if (!device) return;
        PaintText(s, box, *device, *text::Shape(*device, string), ToDevice(x, FRatio), ToDevice(y, FRatio), style,
                  pixel);
        return;
    }
    const TRect box = clip ? raster::Intersect(*clip, s.Bounds()) : s.Bounds();
    if (box.IsEmpty()) return;
    const std::shared_ptr<const text::ShapedText> shaped = text::Shape(*face, string);
    const std::int64_t right = std::int64_t(x) + shaped->Width;
    if (background)
        raster::FillRect(s, raster::Intersect(Rect64(x, y, right, std::int64_t(y) + face->Height), box), *background);
    PaintText(s, box, *face, *shaped, x, y, style, pixel);
}

[[gnu::always_inline]] inline void TCanvasEngine::PaintText(const raster::Surface& s, const TRect& box,
                                                            const text::FontFace& face, const text::ShapedText& shaped,
                                                            std::int64_t x, std::int64_t y, unsigned style,
                                                            std::uint32_t pixel) {
    const std::int64_t right = x + shaped.Width;
    const std::int64_t baseline = y + face.Baseline;
    // No glyph reaches further from its origin than this; glyphs whose
    // origin lies further outside the clip are not looked at.
    const std::int64_t reach = 2 * std::int64_t(face.Key.PixelSize) + 16;
    for (const text::ShapedGlyph& g : shaped.Glyphs) {
        const std::int64_t gx = x * 64 + g.X64;
        const std::int64_t gy = baseline * 64 + g.Y64;
        std::int64_t px = gx >> 6;
        const std::int64_t py = gy >> 6;
        if (px + reach < box.Left || px - reach >= box.Right || py + reach < box.Top || py - reach >= box.Bottom)
            continue;
        int fx = static_cast<int>(gx & 63);
        const int fy = static_cast<int>(gy & 63);
        if (face.QuarterPixel) {
            // Qt places a cached glyph at the quarter pixel below its
            // position plus 1/64; the glyph is the same anywhere within one.
            int quarter = (fx + 1) >> 4;
            if (quarter == 4) {
                ++px;
                quarter = 0;
            }
            fx = quarter * 16;
        }
        if (const raster::CoverageMask* mask = text::FindGlyph(face, g.Face, g.Index, fx, fy))
            raster::PaintMask(s, box, *mask, static_cast<int>(px), static_cast<int>(py), pixel);
        else
            DrawGlyphDirect(box, face.Face(g.Face), g.Index, gx, gy, pixel);
    }

    if (style & kUnderline) {
        const std::int64_t top = baseline + face.UnderlinePos;
        raster::FillRect(s, raster::Intersect(Rect64(x, top, right, top + face.LineWidth), box), pixel);
    }
    if (style & kStrikeOut) {
        const std::int64_t top = baseline - face.StrikeOutPos - face.LineWidth / 2;
        raster::FillRect(s, raster::Intersect(Rect64(x, top, right, top + face.LineWidth), box), pixel);
    }
}

void TCanvasEngine::Underline(Integer x, Integer y, Integer width, const TRect* clip, const TFont& font) {
    FJoinValid = false;
    const text::FontFace* face = DeviceFace(font);
    if (!face) return;
    Materialize();
    raster::Surface s;
    if (!Acquire(s)) return;
    const TRect box = clip ? raster::Intersect(FScaled ? ToDevice(*clip, FRatio) : *clip, s.Bounds()) : s.Bounds();
    const std::int64_t left = FScaled ? ToDevice(x, FRatio) : x;
    const std::int64_t right =
        FScaled ? ToDevice(ClampToInteger(std::int64_t(x) + width), FRatio) : std::int64_t(x) + width;
    const std::int64_t top = std::int64_t(FScaled ? ToDevice(y, FRatio) : y) + face->Baseline + face->UnderlinePos;
    raster::FillRect(s, raster::Intersect(Rect64(left, top, right, top + face->LineWidth), box),
                     ColorToPixel(font.Color()));
}

void TCanvasEngine::DrawGlyphDirect(const TRect& clip, const QRawFont& face, std::uint32_t index, std::int64_t x64,
                                    std::int64_t y64, std::uint32_t pixel) {
    // Only glyphs too large to render off-screen come here, drawn by Qt
    // from their outlines straight into the clipped target.
    QPainter painter(FTarget);
    // The glyph's place and the clip are in the image's own pixels, where
    // Qt would take them as logical pixels of an image with a ratio.
    const qreal ratio = FTarget->devicePixelRatio();
    if (ratio != 1.0) painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.setClipRect(QRect(clip.Left, clip.Top, clip.Width(), clip.Height()));
    painter.setPen(QColor::fromRgba(pixel));
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(0, 0)});
    painter.drawGlyphRun(QPointF(x64 / 64.0, y64 / 64.0), run);
}

void TCanvasEngine::CopyFrom(const TRect& dest, TCanvasEngine& source, const TRect& sourceRect) {
    FJoinValid = false;
    source.Materialize();
    if (!HasPixels() || !source.HasPixels()) return;
    // A whole image onto a whole image of the same size and format shares
    // the pixels instead of copying them: the image that is drawn into next
    // copies them first (a paint's bitmap never is, it is freed).
    const TRect to = FScaled ? ToDevice(dest, FRatio) : dest;
    const TRect from = source.FScaled ? ToDevice(sourceRect, source.FRatio) : sourceRect;
    const TRect whole = Rect(0, 0, FTarget->width(), FTarget->height());
    if (FTarget != source.FTarget && to == whole && from == whole && source.FTarget->size() == FTarget->size() &&
        source.FTarget->format() == FTarget->format()) {
        FHeld.clear();
        *FTarget = *source.FTarget;
        return;
    }
    Materialize();
    raster::Surface in, out;
    if (!source.Acquire(in) || !Acquire(out)) return;
    raster::CopyPixels(out, to, in, from);
}

TColor TCanvasEngine::Pixel(Integer x, Integer y) {
    Materialize();
    if (FScaled) {
        x = ToDevice(x, FRatio);
        y = ToDevice(y, FRatio);
    }
    if (!FTarget || FTarget->isNull() || x < 0 || y < 0 || x >= FTarget->width() || y >= FTarget->height()) return -1;
    const QRgb p = FTarget->pixel(x, y);
    return static_cast<TColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

}  // namespace vcl
