// Types: points, sizes and rectangles in the VCL's integer pixel geometry.
#pragma once

#include "vcl/core/System.h"

namespace vcl {

/// A point in integer pixels, in the coordinate space of whatever it is
/// passed to (a control's client area, its parent's, the screen's).
struct TPoint {
    Integer X = 0;  ///< Horizontal position, growing to the right (0 unless set).
    Integer Y = 0;  ///< Vertical position, growing downwards (0 unless set).
    /// Two points are equal when both coordinates are.
    constexpr bool operator==(const TPoint&) const = default;
};

/// A width and a height in integer pixels.
struct TSize {
    Integer cx = 0;  ///< Width in pixels (0 unless set).
    Integer cy = 0;  ///< Height in pixels (0 unless set).
    /// Two sizes are equal when both extents are.
    constexpr bool operator==(const TSize&) const = default;
};

/// A rectangle in integer pixels given by its edges (Left, Top, Right,
/// Bottom); Right and Bottom are exclusive, so a rectangle from 0 to 10
/// covers ten pixels. Nothing keeps Right >= Left or Bottom >= Top: such a
/// rectangle has a negative width or height and IsEmpty() says true.
struct TRect {
    Integer Left = 0;    ///< First column inside the rectangle.
    Integer Top = 0;     ///< First row inside the rectangle.
    Integer Right = 0;   ///< First column past the rectangle.
    Integer Bottom = 0;  ///< First row past the rectangle.
    /// Right - Left; negative when the edges are crossed.
    constexpr Integer Width() const { return Right - Left; }
    /// Bottom - Top; negative when the edges are crossed.
    constexpr Integer Height() const { return Bottom - Top; }
    /// True when the rectangle covers no pixel (zero or negative width or
    /// height).
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    /// Two rectangles are equal when all four edges are (two different
    /// empty rectangles are not equal).
    constexpr bool operator==(const TRect&) const = default;
};

/// The point (x, y).
constexpr TPoint Point(Integer x, Integer y) { return TPoint{x, y}; }
/// The rectangle with these edges; right and bottom are exclusive.
constexpr TRect Rect(Integer left, Integer top, Integer right, Integer bottom) {
    return TRect{left, top, right, bottom};
}
/// The rectangle whose top-left corner is (left, top) with this width and
/// height in pixels. The sum is not checked for overflow.
constexpr TRect Bounds(Integer left, Integer top, Integer width, Integer height) {
    return TRect{left, top, left + width, top + height};
}

}  // namespace vcl
