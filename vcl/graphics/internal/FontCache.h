// FontCache: the fonts the canvas draws with and the text it has laid out
// (internal to the vcl layer). Building a font's metrics and shaping a
// string are the expensive steps of drawing text, so each font is set up
// once per name, pixel size and style, and each string is shaped once per
// font; both caches are bounded and forget what was least recently used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/graphics/internal/FontFace.h"

namespace vcl::text {

// Pixel sizes above this draw and measure as this size: enough for any
// screen, and it keeps a runaway size from asking the font engine for
// glyphs of absurd size.
constexpr int kMaxPixelSize = 8192;

// A glyph of laid-out text: its index in the face and its origin relative
// to the text's origin on the baseline, in 1/64 pixel.
struct ShapedGlyph {
    std::uint32_t Index;
    std::uint16_t Face;
    std::int32_t X64;
    std::int32_t Y64;
};

struct ShapedText {
    int Width = 0;  // the advance of the whole text, rounded as QFontMetrics rounds it
    std::vector<ShapedGlyph> Glyphs;
};

// Text needs the GUI application object (its font database); without one
// nothing is measured or drawn.
bool Available();

// The font for key, set up on first use; nullptr when the pixel size is 0
// or less or text is not available.
std::shared_ptr<const FontFace> FindFont(const FontKey& key);

// The text laid out on one line in the font (line breaks and tabs count as
// spaces), shaped on first use. A number (digits, signs, points, commas,
// blanks) is laid out from the advances of its characters, with no
// shaping at all, once the font has shown for each neighbouring pair of
// them that shaping places them so.
std::shared_ptr<const ShapedText> Shape(const FontFace& font, const std::string& text);

// The pixel size of the font `key` names (its PixelSize ignored) whose line
// height is closest to cellHeight: a font Height given as a cell height.
int CellHeightToPixelSize(const FontKey& key, int cellHeight);

struct CacheStats {
    std::size_t Fonts, FontCap;
    std::size_t Layouts, LayoutCap;
    std::size_t LayoutBytes, LayoutByteCap;
    std::size_t Glyphs, GlyphCap;
    std::size_t GlyphBytes, GlyphByteCap;
};
CacheStats Stats();

// Forgets every font, layout and glyph image. Runs by itself when the
// application object goes, while the font engines still exist.
void ClearCaches();

}  // namespace vcl::text
