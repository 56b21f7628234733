// CanvasEngine: what a TCanvas does to its image (internal to the vcl
// layer). Fills, lines and text go straight to the image's pixels: lines
// of any direction and width are scan-converted here, text is painted from
// the glyph cache, and no QPainter is held open on the target, so the image
// may be read, copied or replaced between any two calls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/internal/FontCache.h"
#include "vcl/graphics/internal/Raster.h"

class QImage;

namespace vcl {

class TCanvasEngine {
public:
    TCanvasEngine();
    ~TCanvasEngine();
    TCanvasEngine(const TCanvasEngine&) = delete;
    TCanvasEngine& operator=(const TCanvasEngine&) = delete;

    void SetTarget(QImage* image);
    QImage* Target() const { return FTarget; }
    // Device pixels per logical pixel (normalized by the canvas): every
    // coordinate given to the engine is logical, and the image is in device
    // pixels. Held fills are in device pixels.
    void SetPixelRatio(double ratio);

    // Fills may be held back until something else draws or the image is
    // read, so that the part of a fill that later fills cover is never
    // painted (a paint fills the cell, then the inside of the frame, then
    // the bar over all of it). Only for images that are read through the
    // canvas or its owner, as a bitmap's are.
    void SetDeferredFills(bool deferred) { FDeferFills = deferred; }
    // The image's pixels are not yet set and stand for a plain fill with
    // `pixel`, held back like a deferred fill: a new bitmap is white, and
    // when its first operations fill it whole the white is never painted.
    void SetPendingFill(std::uint32_t pixel);
    // Carries out the fills held back; everything that reads the image or
    // draws anything but a fill calls it first.
    void Materialize();
    // Forgets the fills held back: the image is about to go.
    void DiscardHeldFills() { FHeld.clear(); }

    void FillRect(const TRect& rect, std::uint32_t pixel);
    // A segment of a pen's path, from `from` up to but not including `to`.
    // A segment that starts where the previous one ended, with the same pen,
    // is joined to it with a round join, as GDI joins a wide pen's path.
    void Line(TPoint from, TPoint to, int width, std::uint32_t pixel);
    // The pen path ends here: the next segment starts a new one.
    void BreakPath() { FJoinValid = false; }

    // The font the canvas measures `font` with, at its logical size;
    // nullptr when it draws nothing (size 0 or less, no application object).
    const text::FontFace* Face(const TFont& font);
    // The font it draws `font` with: the same at ratio 1, else the font at
    // its device size.
    const text::FontFace* DeviceFace(const TFont& font);
    TSize Measure(const String& text, const TFont& font);
    // The height of a line of text in the font (0 when it draws nothing).
    Integer LineHeight(const TFont& font);
    // Draws text with the top of its line at y, clipped to clip (or to the
    // image when clip is nullptr); when background is given, the text cell
    // (the advance by the line height) is filled with it first.
    void Text(Integer x, Integer y, const TRect* clip, const String& text, const TFont& font,
              const std::uint32_t* background);
    // A line under the text cell that starts at x, width pixels long, where
    // the font puts its underline: DrawText's marked access key.
    void Underline(Integer x, Integer y, Integer width, const TRect* clip, const TFont& font);

    void CopyFrom(const TRect& dest, TCanvasEngine& source, const TRect& sourceRect);
    // The pixel as $00BBGGRR, -1 outside the image.
    TColor Pixel(Integer x, Integer y);

private:
    const text::FontFace* Lookup(const TFont& font, Integer size, std::shared_ptr<const text::FontFace>& held);
    void FillDevice(const TRect& rect, std::uint32_t pixel);
    [[gnu::noinline]] void FillScaled(const TRect& rect, std::uint32_t pixel);
    [[gnu::noinline]] void ScaledLine(const raster::Surface& s, TPoint from, TPoint to, int width, std::uint32_t pixel,
                                      bool join);
    void PaintText(const raster::Surface& s, const TRect& box, const text::FontFace& face,
                   const text::ShapedText& shaped, std::int64_t x, std::int64_t y, unsigned style, std::uint32_t pixel);
    bool Acquire(raster::Surface& surface);
    bool HasPixels() const;
    void Hold(const TRect& rect, std::uint32_t pixel);
    void DrawGlyphDirect(const TRect& clip, const QRawFont& face, std::uint32_t index, std::int64_t x64,
                         std::int64_t y64, std::uint32_t pixel);

    QImage* FTarget = nullptr;
    // Fills not yet painted, in the image and pairwise disjoint.
    struct HeldFill {
        TRect Rect;
        std::uint32_t Pixel;
    };
    std::vector<HeldFill> FHeld;
    std::vector<HeldFill> FPieces;
    bool FDeferFills = false;
    // The font this canvas measures with now, and the one it draws with
    // at a ratio other than 1.
    std::shared_ptr<const text::FontFace> FFace;
    std::shared_ptr<const text::FontFace> FDeviceFace;
    double FRatio = 1.0;
    bool FScaled = false;

    bool FJoinValid = false;
    TPoint FJoinAt;
    int FJoinWidth = 0;
    std::uint32_t FJoinPixel = 0;
};

}  // namespace vcl
