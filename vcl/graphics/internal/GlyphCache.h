// GlyphCache: coverage masks of rendered glyphs, by font, glyph and
// position within a pixel (internal to the vcl layer). Qt keeps glyph
// images only up to 64 pixels and fills the outline of anything larger on
// every call; the big digits of a cell are far larger, so the canvas keeps
// its own masks for every size and paints text by blending them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vcl/graphics/internal/FontFace.h"
#include "vcl/graphics/internal/Raster.h"

namespace vcl::text {

// The coverage of glyph `index` of the font's face `face` with its origin at
// (fracX / 64, fracY / 64) inside pixel (0, 0), exactly as Qt draws it there;
// rendered on first use. The pointer stays valid until the next call.
// nullptr when the glyph is too large to render off-screen: the caller then
// draws it directly.
const raster::CoverageMask* FindGlyph(const FontFace& font, std::uint16_t face, std::uint32_t index, int fracX,
                                      int fracY);

void ClearGlyphCache();
// Frees the cache itself; it is made again on next use.
void ReleaseGlyphCache();

struct GlyphCacheStats {
    std::size_t Count, Cap, Bytes, ByteCap;
};
GlyphCacheStats GlyphStats();

}  // namespace vcl::text
