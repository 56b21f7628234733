#include "vcl/graphics/internal/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vcl::raster {

namespace {

using Int128 = __int128;

// A rectangle with 64-bit edges, so that a pen's half width or an offset
// between two images can be added to any 32-bit coordinate.
struct Box64 {
    std::int64_t Left, Top, Right, Bottom;
};

Box64 Clip(const Box64& b, const TRect& clip) {
    return Box64{std::max<std::int64_t>(b.Left, clip.Left), std::max<std::int64_t>(b.Top, clip.Top),
                 std::min<std::int64_t>(b.Right, clip.Right), std::min<std::int64_t>(b.Bottom, clip.Bottom)};
}

inline void FillSpan(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t v) {
    // Long spans go to the C library, which fills with the widest stores
    // the processor has; short ones are cheaper done here.
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset fills 32-bit units");
    if (n >= 32) {
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(v), static_cast<std::size_t>(n));
        return;
    }
#if defined(__SSE2__)
    const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
    std::ptrdiff_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), vv);
    for (; i < n; ++i) p[i] = v;
#else
    std::fill_n(p, n, v);
#endif
}

void FillBox(const Surface& s, const TRect& clip, const Box64& box, std::uint32_t pixel) {
    const Box64 b = Clip(box, clip);
    if (b.Left >= b.Right || b.Top >= b.Bottom) return;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(b.Right - b.Left);
    std::uint32_t* p = s.Row(static_cast<int>(b.Top)) + b.Left;
    const std::int64_t rows = b.Bottom - b.Top;
    const std::ptrdiff_t stride = s.Stride;
    // The narrow boxes of vertical lines: a few stores a row, four rows at
    // a time.
    switch (n) {
        case 1: {
            std::int64_t r = 0;
            for (; r + 4 <= rows; r += 4, p += 4 * stride) p[0] = p[stride] = p[2 * stride] = p[3 * stride] = pixel;
            for (; r < rows; ++r, p += stride) p[0] = pixel;
            return;
        }
        case 2:
            for (std::int64_t r = 0; r < rows; ++r, p += stride) p[0] = p[1] = pixel;
            return;
        case 3:
            for (std::int64_t r = 0; r < rows; ++r, p += stride) p[0] = p[1] = p[2] = pixel;
            return;
        default:
            for (std::int64_t r = 0; r < rows; ++r, p += stride) FillSpan(p, n, pixel);
    }
}

// x * a / 255 on each channel at once, rounded as Qt rounds it (its
// 64-bit form: the four channels spread over one 64-bit product).
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & 0x00ff00ff00ff00ffull) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
    t &= 0x00ff00ff00ff00ffull;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

// An opaque colour over a pixel with coverage a is
// ByteMul(colour, a) + ByteMul(pixel, 255 - a), the blend Qt's raster engine
// applies when it fills a shape with a solid colour. The colour's share for
// every coverage is kept for the last few colours text was painted in.
struct ColourShares {
    std::uint32_t Colour = 0;
    bool Valid = false;
    std::uint32_t Share[256];
};

const std::uint32_t* SharesOf(std::uint32_t colour) {
    static ColourShares cache[4];
    static unsigned next = 0;
    for (const ColourShares& c : cache)
        if (c.Valid && c.Colour == colour) return c.Share;
    ColourShares& c = cache[next++ % 4];
    c.Colour = colour;
    c.Valid = true;
    for (std::uint32_t a = 0; a < 256; ++a) c.Share[a] = ByteMul(colour, a);
    return c.Share;
}

#if defined(__SSE2__)
// ByteMul on eight 16-bit channels at once: the same products, the same
// rounding, so the result is bit for bit the one of the scalar form.
inline __m128i ByteMul16(__m128i x, __m128i a) {
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}
#endif

// A colour to blend with: its share of every coverage, and where the
// processor has SSE2 its channels spread over 16-bit lanes.
struct Ink {
    std::uint32_t Colour;
    const std::uint32_t* Share;
#if defined(__SSE2__)
    __m128i Zero, Full, Channels;
#endif
    Ink(std::uint32_t colour, const std::uint32_t* share) : Colour(colour), Share(share) {
#if defined(__SSE2__)
        Zero = _mm_setzero_si128();
        Full = _mm_set1_epi16(255);
        Channels = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), Zero);
#endif
    }
};

// Blends n partly covered pixels: the colour's share of each coverage plus
// the pixel's share of the rest, as Qt's raster engine blends them. Where
// the processor has SSE2 the pixels go four or two at a time through
// 16-bit lanes (the runs of glyph edges are mostly one or two long).
[[gnu::always_inline]] inline void BlendRun(std::uint32_t* d, const std::uint8_t* cov, std::ptrdiff_t n,
                                            const Ink& ink) {
    std::ptrdiff_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = ink.Zero, full = ink.Full, colour = ink.Channels;
    // The coverages of two pixels, each spread over its four channels.
    auto spread = [&](std::uint32_t two) {
        const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(two)), zero);
        return _mm_unpacklo_epi32(_mm_unpacklo_epi16(a, a), _mm_unpacklo_epi16(a, a));
    };
    for (; k + 4 <= n; k += 4) {
        std::uint32_t four;
        std::memcpy(&four, cov + k, sizeof four);
        __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
        a = _mm_unpacklo_epi16(a, a);
        const __m128i a01 = _mm_unpacklo_epi32(a, a), a23 = _mm_unpackhi_epi32(a, a);
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
        const __m128i rest = _mm_packus_epi16(ByteMul16(_mm_unpacklo_epi8(px, zero), _mm_sub_epi16(full, a01)),
                                              ByteMul16(_mm_unpackhi_epi8(px, zero), _mm_sub_epi16(full, a23)));
        const __m128i mine = _mm_packus_epi16(ByteMul16(colour, a01), ByteMul16(colour, a23));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_add_epi32(mine, rest));
    }
    if (k + 2 <= n) {
        const __m128i a = spread(cov[k] | (std::uint32_t(cov[k + 1]) << 8));
        const __m128i px = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + k)), zero);
        const __m128i blended = _mm_add_epi32(_mm_packus_epi16(ByteMul16(colour, a), zero),
                                              _mm_packus_epi16(ByteMul16(px, _mm_sub_epi16(full, a)), zero));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + k), blended);
        k += 2;
    }
#endif
    // A single pixel is cheaper done in the general registers.
    for (; k < n; ++k) d[k] = ink.Share[cov[k]] + ByteMul(d[k], 255u - cov[k]);
}

// floor(a / b) for b > 0.
inline Int128 FloorDiv(Int128 a, Int128 b) {
    Int128 q = a / b;
    if ((a % b) != 0 && a < 0) --q;
    return q;
}

// A one-pixel line that is neither horizontal nor vertical: along its major
// axis every pixel from the start up to the end (excluded) gets one pixel on
// the minor axis, rounded to the nearest (a half rounds up). Only the steps
// that fall inside the clip are walked.
void StepLine(const Surface& s, const TRect& clip, TPoint from, TPoint to, std::uint32_t pixel) {
    const bool xMajor = std::llabs(std::int64_t(to.X) - from.X) >= std::llabs(std::int64_t(to.Y) - from.Y);
    const std::int64_t a1 = xMajor ? from.X : from.Y, a2 = xMajor ? to.X : to.Y;
    const std::int64_t b1 = xMajor ? from.Y : from.X, b2 = xMajor ? to.Y : to.X;
    const std::int64_t lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;
    const std::int64_t blo = xMajor ? clip.Top : clip.Left, bhi = xMajor ? clip.Bottom : clip.Right;
    const std::int64_t da = a2 - a1, db = b2 - b1;
    const std::int64_t steps = std::llabs(da);
    const std::int64_t sa = da > 0 ? 1 : -1;
    // Steps k with a1 + k * sa inside [lo, hi).
    std::int64_t k0, k1;
    if (sa > 0) {
        k0 = std::max<std::int64_t>(0, lo - a1);
        k1 = std::min<std::int64_t>(steps, hi - a1);
    } else {
        k0 = std::max<std::int64_t>(0, a1 - hi + 1);
        k1 = std::min<std::int64_t>(steps, a1 - lo + 1);
    }
    if (k0 >= k1) return;
    // b(k) = b1 + floor((2 k db + steps) / (2 steps)), advanced with a
    // running remainder.
    const Int128 den = Int128(2) * steps;
    const Int128 num0 = Int128(2) * k0 * db + steps;
    Int128 q = FloorDiv(num0, den);
    Int128 r = num0 - q * den;
    const Int128 step = Int128(2) * db;
    for (std::int64_t k = k0; k < k1; ++k) {
        const Int128 b = b1 + q;
        if (b >= blo && b < bhi) {
            const std::int64_t a = a1 + k * sa;
            const int x = static_cast<int>(xMajor ? a : static_cast<std::int64_t>(b));
            const int y = static_cast<int>(xMajor ? static_cast<std::int64_t>(b) : a);
            s.Row(y)[x] = pixel;
        }
        r += step;
        if (r >= den) {
            r -= den;
            ++q;
        } else if (r < 0) {
            r += den;
            --q;
        }
    }
}

struct PointF {
    double X, Y;
};

// Converts a real pixel index to an int inside [lo, hi].
inline int ClampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v > hi) return hi;
    return static_cast<int>(v);
}

// A diagonal line wider than one pixel: the band of the pen's width around
// the line, cut square at both ends, covers the pixels whose centres lie in
// it. The band's centre line runs where an axis-aligned line of this width
// has it, so the two kinds of line agree.
void BandLine(const Surface& s, const TRect& clip, TPoint from, TPoint to, int width, std::uint32_t pixel) {
    const double off = (width & 1) ? 0.5 : 0.0;
    const double x1 = from.X + off, y1 = from.Y + off, x2 = to.X + off, y2 = to.Y + off;
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const double nx = -uy * width / 2.0, ny = ux * width / 2.0;
    // A hair back along the line: a pixel centre exactly on the far end
    // falls outside the band and one exactly on the near end inside, as
    // the end point is excluded.
    const double ex = ux * 1e-6, ey = uy * 1e-6;
    const PointF c[4] = {{x1 + nx - ex, y1 + ny - ey},
                         {x2 + nx - ex, y2 + ny - ey},
                         {x2 - nx - ex, y2 - ny - ey},
                         {x1 - nx - ex, y1 - ny - ey}};
    double ymin = c[0].Y, ymax = c[0].Y;
    for (const PointF& p : c) {
        ymin = std::min(ymin, p.Y);
        ymax = std::max(ymax, p.Y);
    }
    const int j0 = ClampToInt(std::ceil(ymin - 0.5), clip.Top, clip.Bottom);
    const int j1 = ClampToInt(std::ceil(ymax - 0.5), clip.Top, clip.Bottom);
    for (int j = j0; j < j1; ++j) {
        const double yc = j + 0.5;
        double xl = 0, xr = 0;
        bool any = false;
        for (int i = 0; i < 4; ++i) {
            const PointF& a = c[i];
            const PointF& b = c[(i + 1) & 3];
            if ((a.Y <= yc && yc < b.Y) || (b.Y <= yc && yc < a.Y)) {
                const double x = a.X + (yc - a.Y) * (b.X - a.X) / (b.Y - a.Y);
                if (!any) {
                    xl = xr = x;
                    any = true;
                } else {
                    xl = std::min(xl, x);
                    xr = std::max(xr, x);
                }
            }
        }
        if (!any) continue;
        const int i0 = ClampToInt(std::ceil(xl - 0.5), clip.Left, clip.Right);
        const int i1 = ClampToInt(std::ceil(xr - 0.5), clip.Left, clip.Right);
        if (i0 < i1) FillSpan(s.Row(j) + i0, i1 - i0, pixel);
    }
}

}  // namespace

TRect Intersect(const TRect& a, const TRect& b) {
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) return TRect{};
    return r;
}

void FillRect(const Surface& s, const TRect& rect, std::uint32_t pixel) {
    FillBox(s, s.Bounds(), Box64{rect.Left, rect.Top, rect.Right, rect.Bottom}, pixel);
}

void DrawLine(const Surface& s, const TRect& clipRect, TPoint from, TPoint to, int width, std::uint32_t pixel) {
    const TRect clip = Intersect(clipRect, s.Bounds());
    if (clip.IsEmpty() || from == to) return;
    const std::int64_t w = std::max(1, width);
    if (from.X == to.X) {
        const std::int64_t left = std::int64_t(from.X) - w / 2;
        const bool down = to.Y > from.Y;
        const std::int64_t top = down ? from.Y : std::int64_t(to.Y) + 1;
        const std::int64_t bottom = down ? to.Y : std::int64_t(from.Y) + 1;
        FillBox(s, clip, Box64{left, top, left + w, bottom}, pixel);
    } else if (from.Y == to.Y) {
        const std::int64_t top = std::int64_t(from.Y) - w / 2;
        const bool right = to.X > from.X;
        const std::int64_t left = right ? from.X : std::int64_t(to.X) + 1;
        const std::int64_t rightEdge = right ? to.X : std::int64_t(from.X) + 1;
        FillBox(s, clip, Box64{left, top, rightEdge, top + w}, pixel);
    } else if (w == 1) {
        StepLine(s, clip, from, to, pixel);
    } else {
        BandLine(s, clip, from, to, static_cast<int>(w), pixel);
        // An even pen's band is centred on pixel edges, so a line that runs
        // backwards along its major axis starts its band on the far edge of
        // the start pixel and would miss it. The start pixel's row (or
        // column) then gets the pen's width across, as a line running
        // forwards, or an axis-aligned one, has it there.
        const bool xMajor = std::llabs(std::int64_t(to.X) - from.X) >= std::llabs(std::int64_t(to.Y) - from.Y);
        const bool backwards = xMajor ? to.X < from.X : to.Y < from.Y;
        if (w % 2 == 0 && backwards) {
            const std::int64_t across = (xMajor ? std::int64_t(from.Y) : std::int64_t(from.X)) - w / 2;
            if (xMajor)
                FillBox(s, clip, Box64{from.X, across, std::int64_t(from.X) + 1, across + w}, pixel);
            else
                FillBox(s, clip, Box64{across, from.Y, across + w, std::int64_t(from.Y) + 1}, pixel);
        }
    }
}

void FillJoin(const Surface& s, const TRect& clipRect, TPoint centre, int width, std::uint32_t pixel) {
    if (width < 2) return;
    const TRect clip = Intersect(clipRect, s.Bounds());
    if (clip.IsEmpty()) return;
    // A dot two or three pixels wide is a full square.
    if (width <= 3) {
        const std::int64_t left = std::int64_t(centre.X) - width / 2, top = std::int64_t(centre.Y) - width / 2;
        FillBox(s, clip, Box64{left, top, left + width, top + width}, pixel);
        return;
    }
    const double r = width / 2.0;
    const double cx = double(centre.X) - width / 2 + r;
    const double cy = double(centre.Y) - width / 2 + r;
    const int j0 = ClampToInt(std::ceil(cy - r - 0.5), clip.Top, clip.Bottom);
    const int j1 = ClampToInt(std::floor(cy + r - 0.5) + 1, clip.Top, clip.Bottom);
    for (int j = j0; j < j1; ++j) {
        const double d = j + 0.5 - cy;
        const double h = std::sqrt(std::max(0.0, r * r - d * d));
        const int i0 = ClampToInt(std::ceil(cx - h - 0.5), clip.Left, clip.Right);
        const int i1 = ClampToInt(std::floor(cx + h - 0.5) + 1, clip.Left, clip.Right);
        if (i0 < i1) FillSpan(s.Row(j) + i0, i1 - i0, pixel);
    }
}

void CopyPixels(const Surface& dest, const TRect& dr, const Surface& source, const TRect& sr) {
    const std::int64_t dw = std::int64_t(dr.Right) - dr.Left, dh = std::int64_t(dr.Bottom) - dr.Top;
    const std::int64_t sw = std::int64_t(sr.Right) - sr.Left, sh = std::int64_t(sr.Bottom) - sr.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !dest.Bits || !source.Bits) return;
    const bool same = dest.Bits == source.Bits;
    if (dw == sw && dh == sh) {
        const std::int64_t ox = std::int64_t(sr.Left) - dr.Left, oy = std::int64_t(sr.Top) - dr.Top;
        const std::int64_t x0 = std::max<std::int64_t>({dr.Left, 0, -ox});
        const std::int64_t x1 = std::min<std::int64_t>({dr.Right, dest.Width, source.Width - ox});
        const std::int64_t y0 = std::max<std::int64_t>({dr.Top, 0, -oy});
        const std::int64_t y1 = std::min<std::int64_t>({dr.Bottom, dest.Height, source.Height - oy});
        if (x0 >= x1 || y0 >= y1) return;
        const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
        // Within one image, copy the rows in the order that reads every
        // source row before it is overwritten.
        const bool upward = same && oy < 0;
        for (std::int64_t i = 0; i < y1 - y0; ++i) {
            const std::int64_t y = upward ? y1 - 1 - i : y0 + i;
            std::memmove(dest.Row(static_cast<int>(y)) + x0, source.Row(static_cast<int>(y + oy)) + (x0 + ox), bytes);
        }
        return;
    }
    // Scaled: every destination pixel takes the source pixel under its centre.
    const std::int64_t x0 = std::max<std::int64_t>(dr.Left, 0), x1 = std::min<std::int64_t>(dr.Right, dest.Width);
    const std::int64_t y0 = std::max<std::int64_t>(dr.Top, 0), y1 = std::min<std::int64_t>(dr.Bottom, dest.Height);
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<std::uint32_t> copy;
    Surface src = source;
    if (same) {
        copy.assign(source.Row(0), source.Row(0) + static_cast<std::ptrdiff_t>(source.Height) * source.Stride);
        src.Bits = copy.data();
    }
    std::vector<std::int32_t> columns(static_cast<std::size_t>(x1 - x0));
    for (std::int64_t x = x0; x < x1; ++x) {
        const Int128 sx = sr.Left + (Int128(2) * (x - dr.Left) + 1) * sw / (Int128(2) * dw);
        columns[static_cast<std::size_t>(x - x0)] = (sx >= 0 && sx < src.Width) ? static_cast<std::int32_t>(sx) : -1;
    }
    for (std::int64_t y = y0; y < y1; ++y) {
        const Int128 sy = sr.Top + (Int128(2) * (y - dr.Top) + 1) * sh / (Int128(2) * dh);
        if (sy < 0 || sy >= src.Height) continue;
        const std::uint32_t* in = src.Row(static_cast<int>(sy));
        std::uint32_t* out = dest.Row(static_cast<int>(y));
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::int32_t c = columns[static_cast<std::size_t>(x - x0)];
            if (c >= 0) out[x] = in[c];
        }
    }
}

std::size_t CoverageMask::Bytes() const {
    return sizeof(CoverageMask) + (RowStart.capacity() + CoverStart.capacity()) * sizeof(std::uint32_t) +
           Ops.capacity() * sizeof(std::uint16_t) + Coverage.capacity();
}

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// The first index from i on (below n) whose pixel is not 0.
inline int SkipEmpty(const std::uint32_t* p, int i, int n) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero)) != 0xFFFF) break;
    }
#endif
    while (i < n && p[i] == 0) ++i;
    return i;
}

// The first index from i on (below n) whose pixel is not fully covered.
inline int SkipOpaque(const std::uint32_t* p, int i, int n) {
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(static_cast<int>(kOpaque));
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), mask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, mask)) != 0xFFFF) break;
    }
#endif
    while (i < n && (p[i] & kOpaque) == kOpaque) ++i;
    return i;
}

// Appends the pair (skip, run) to a row, splitting what does not fit the
// 15-bit fields.
void AddOp(std::vector<std::uint16_t>& ops, int skip, int length, bool partial) {
    while (skip > 0xFFFF) {
        ops.push_back(0xFFFF);
        ops.push_back(0);
        skip -= 0xFFFF;
    }
    while (length > CoverageMask::kLongest) {
        ops.push_back(static_cast<std::uint16_t>(skip));
        ops.push_back(static_cast<std::uint16_t>(CoverageMask::kLongest | (partial ? CoverageMask::kPartial : 0)));
        skip = 0;
        length -= CoverageMask::kLongest;
    }
    ops.push_back(static_cast<std::uint16_t>(skip));
    ops.push_back(static_cast<std::uint16_t>(length | (partial ? CoverageMask::kPartial : 0)));
}

}  // namespace

CoverageMask MakeMask(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride, int left, int top) {
    CoverageMask m;
    // The covered columns and rows first, so that the mask starts at its
    // first covered pixel.
    int x0 = width, x1 = 0, y0 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + y * stride;
        const int first = SkipEmpty(row, 0, width);
        if (first >= width) continue;
        int last = width;
        while (row[last - 1] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        if (y0 < 0) y0 = y;
        y1 = y + 1;
    }
    if (y0 < 0) {
        m.RowStart.assign(1, 0);
        m.CoverStart.assign(1, 0);
        return m;
    }
    m.Left = left + x0;
    m.Top = top + y0;
    m.Width = x1 - x0;
    m.Height = y1 - y0;
    m.RowStart.reserve(static_cast<std::size_t>(m.Height) + 1);
    m.CoverStart.reserve(static_cast<std::size_t>(m.Height) + 1);
    for (int y = y0; y < y1; ++y) {
        m.RowStart.push_back(static_cast<std::uint32_t>(m.Ops.size()));
        m.CoverStart.push_back(static_cast<std::uint32_t>(m.Coverage.size()));
        const std::uint32_t* row = pixels + y * stride;
        int at = x0;  // where the previous run ended
        int x = SkipEmpty(row, x0, x1);
        while (x < x1) {
            const int start = x;
            if ((row[x] & kOpaque) == kOpaque) {
                x = SkipOpaque(row, x, x1);
                AddOp(m.Ops, start - at, x - start, false);
            } else {
                while (x < x1 && row[x] != 0 && (row[x] & kOpaque) != kOpaque)
                    m.Coverage.push_back(static_cast<std::uint8_t>(row[x++] >> 24));
                AddOp(m.Ops, start - at, x - start, true);
            }
            at = x;
            x = SkipEmpty(row, x, x1);
        }
    }
    m.RowStart.push_back(static_cast<std::uint32_t>(m.Ops.size()));
    m.CoverStart.push_back(static_cast<std::uint32_t>(m.Coverage.size()));
    m.Ops.shrink_to_fit();
    m.Coverage.shrink_to_fit();
    return m;
}

void PaintMask(const Surface& s, const TRect& clipRect, const CoverageMask& m, int x, int y, std::uint32_t pixel) {
    if (m.Height == 0) return;
    const TRect clip = Intersect(clipRect, s.Bounds());
    if (clip.IsEmpty()) return;
    const std::int64_t top = std::int64_t(y) + m.Top, left = std::int64_t(x) + m.Left;
    const std::int64_t r0 = std::max<std::int64_t>(0, clip.Top - top);
    const std::int64_t r1 = std::min<std::int64_t>(m.Height, clip.Bottom - top);
    if (r0 >= r1 || left >= clip.Right || left + m.Width <= clip.Left) return;
    const Ink ink(pixel, SharesOf(pixel));
    // Most glyphs lie wholly inside the clip across: their runs need no
    // clipping.
    const bool inside = left >= clip.Left && left + m.Width <= clip.Right;
    for (std::int64_t r = r0; r < r1; ++r) {
        std::uint32_t* row = s.Row(static_cast<int>(top + r));
        const std::uint16_t* op = m.Ops.data() + m.RowStart[static_cast<std::size_t>(r)];
        const std::uint16_t* end = m.Ops.data() + m.RowStart[static_cast<std::size_t>(r) + 1];
        const std::uint8_t* cov = m.Coverage.data() + m.CoverStart[static_cast<std::size_t>(r)];
        if (inside) {
            std::uint32_t* d = row + left;
            for (; op != end; op += 2) {
                d += op[0];
                const unsigned run = op[1];
                if (run & CoverageMask::kPartial) {
                    const unsigned n = run & CoverageMask::kLongest;
                    BlendRun(d, cov, n, ink);
                    cov += n;
                    d += n;
                } else if (run <= 8) {
                    for (unsigned k = 0; k < run; ++k) d[k] = pixel;
                    d += run;
                } else {
                    FillSpan(d, run, pixel);
                    d += run;
                }
            }
            continue;
        }
        std::int64_t at = left;
        for (; op != end; op += 2) {
            at += op[0];
            const bool partial = (op[1] & CoverageMask::kPartial) != 0;
            const std::int64_t n = op[1] & CoverageMask::kLongest;
            const std::int64_t ca = std::max<std::int64_t>(at, clip.Left);
            const std::int64_t cb = std::min<std::int64_t>(at + n, clip.Right);
            if (ca < cb) {
                if (partial) {
                    BlendRun(row + ca, cov + (ca - at), static_cast<std::ptrdiff_t>(cb - ca), ink);
                } else {
                    FillSpan(row + ca, static_cast<std::ptrdiff_t>(cb - ca), pixel);
                }
            }
            if (partial) cov += n;
            at += n;
        }
    }
}

}  // namespace vcl::raster
