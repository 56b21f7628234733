// Raster: the pixel work behind the canvas, done directly on the bits of a
// 32-bit image (internal to the vcl layer). Every routine clips to the
// surface and to the rectangle it is given, so no coordinate, however far
// out, writes outside the image or overflows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/core/Types.h"

namespace vcl::raster {

// The pixels of one image: Bits points at row 0, rows are Stride pixels
// apart.
struct Surface {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0;
    std::uint32_t* Row(int y) const { return Bits + static_cast<std::ptrdiff_t>(y) * Stride; }
    TRect Bounds() const { return Rect(0, 0, Width, Height); }
};

// The part of a rectangle that lies inside both rectangles; empty (all
// zero) when they do not meet.
TRect Intersect(const TRect& a, const TRect& b);

void FillRect(const Surface& s, const TRect& rect, std::uint32_t pixel);

// A line from `from` up to but not including `to`, `width` pixels thick
// with flat ends. Across an axis-aligned line it covers the pixels from
// x - width div 2 on. A one-pixel diagonal steps pixel by pixel; a wider
// one covers the pixels whose centres lie in its band, and always its start
// pixel with the pen's width across it.
void DrawLine(const Surface& s, const TRect& clip, TPoint from, TPoint to, int width, std::uint32_t pixel);

// A round dot as wide as a pen of `width`, centred where that pen's line
// through `centre` runs: the join between two segments of a polyline.
void FillJoin(const Surface& s, const TRect& clip, TPoint centre, int width, std::uint32_t pixel);

// Copies the pixels of sourceRect onto destRect, scaling to the nearest
// pixel when the sizes differ. Pixels outside either image are skipped;
// source and destination may be the same image, overlapping.
void CopyPixels(const Surface& dest, const TRect& destRect, const Surface& source, const TRect& sourceRect);

// How much of each pixel a shape covers (0..255), stored as runs so that
// the empty and the fully covered parts cost nothing per pixel. Each row is
// a list of operation pairs (skip, run): skip pixels untouched, then a run
// of `run` pixels, fully covered, or, with kPartial set, partly covered
// with one coverage byte each, taken in order from the row's coverage.
// Left and Top place the mask relative to the point it is drawn at.
struct CoverageMask {
    static constexpr std::uint16_t kPartial = 0x8000;
    static constexpr std::uint16_t kLongest = 0x7FFF;

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> RowStart;  // Height + 1 indexes into Ops
    std::vector<std::uint16_t> Ops;
    std::vector<std::uint32_t> CoverStart;  // Height + 1 indexes into Coverage
    std::vector<std::uint8_t> Coverage;

    std::size_t Bytes() const;
};

// Builds a mask from the alpha channel of premultiplied 32-bit pixels
// (`stride` pixels a row), trimmed to the covered pixels; left and top give
// the position of pixel (0, 0) relative to the drawing point.
CoverageMask MakeMask(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride, int left, int top);

// Paints `pixel` through the mask placed at (x, y), within clip; partly
// covered pixels are blended as Qt blends an opaque colour with coverage.
void PaintMask(const Surface& s, const TRect& clip, const CoverageMask& mask, int x, int y, std::uint32_t pixel);

}  // namespace vcl::raster
