// Types: points, sizes and rectangles in the VCL's integer pixel geometry.
#pragma once

#include "vcl/core/System.h"

namespace vcl {

struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
    Integer cx = 0;
    Integer cy = 0;
    constexpr bool operator==(const TSize&) const = default;
};

// (Left, Top, Right, Bottom); Right and Bottom are exclusive.
struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    constexpr Integer Width() const { return Right - Left; }
    constexpr Integer Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(Integer x, Integer y) { return TPoint{x, y}; }
constexpr TRect Rect(Integer left, Integer top, Integer right, Integer bottom) {
    return TRect{left, top, right, bottom};
}
constexpr TRect Bounds(Integer left, Integer top, Integer width, Integer height) {
    return TRect{left, top, left + width, top + height};
}

}  // namespace vcl
