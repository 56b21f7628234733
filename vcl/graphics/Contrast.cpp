#include "vcl/graphics/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vcl {

namespace {

// sRGB channel to linear light. Every cell paint asks, so the 256 values
// are worked out once.
double Linear(int channel) {
    static const auto table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[static_cast<std::size_t>(channel & 0xFF)];
}

double Luminance(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    const int r = static_cast<int>(rgb & 0xFFu);
    const int g = static_cast<int>((rgb >> 8) & 0xFFu);
    const int b = static_cast<int>((rgb >> 16) & 0xFFu);
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double Ratio(double la, double lb) {
    const double hi = std::max(la, lb);
    const double lo = std::min(la, lb);
    return (hi + 0.05) / (lo + 0.05);
}

// The least contrast of a luminance against the colours behind it.
double LeastContrast(double luminance, std::initializer_list<TColor> behind) {
    double least = 21.0;
    for (TColor c : behind) least = std::min(least, Ratio(luminance, Luminance(c)));
    return least;
}

}  // namespace

double ContrastRatio(TColor a, TColor b) { return Ratio(Luminance(a), Luminance(b)); }

TColor ReadableTextColor(TColor text, std::initializer_list<TColor> behind) {
    if (LeastContrast(Luminance(text), behind) >= kMinTextContrast) return text;
    return LeastContrast(0.0, behind) >= LeastContrast(1.0, behind) ? clBlack : clWhite;
}

// Black or white rather than the theme's highlight: the highlight's mid
// tones contrast too little with the grey frames of controls it lies
// against.
TColor FocusRingColor(std::initializer_list<TColor> beside) {
    return LeastContrast(0.0, beside) >= LeastContrast(1.0, beside) ? clBlack : clWhite;
}

// Asked twice on every cell paint; the answer changes with the system
// colours only, so it is worked out again when their key changes.
bool DarkTheme() {
    struct Known {
        bool Valid = false;
        std::uint64_t Key = 0;
        bool Dark = false;
    };
    thread_local Known known;
    const std::uint64_t key = SystemColorsKey();
    if (!known.Valid || known.Key != key) known = {true, key, Luminance(clWindowText) > Luminance(clWindow)};
    return known.Dark;
}

TColor ThemeTextColor(TColor text, std::initializer_list<TColor> behind) {
    const bool systemColor = text < 0;
    if (!systemColor || !DarkTheme()) return text;
    return ReadableTextColor(text, behind);
}

}  // namespace vcl
