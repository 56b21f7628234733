#include "vcl/graphics/internal/GlyphCache.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "vcl/graphics/internal/LruCache.h"

namespace vcl::text {

namespace {

constexpr std::size_t kGlyphCap = 16384;
constexpr std::size_t kGlyphByteCap = std::size_t(16) << 20;
// A mask that alone would take more than this is painted once and dropped.
constexpr std::size_t kLargestCachedMask = kGlyphByteCap / 4;
// The largest off-screen image a glyph is rendered into (64 MB).
constexpr std::int64_t kMaxRenderPixels = std::int64_t(16) << 20;

struct GlyphKey {
    std::uint64_t Font;
    std::uint32_t Index;
    std::uint16_t Face;
    std::uint8_t FracX, FracY;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        std::uint64_t h = k.Font * 0x9e3779b97f4a7c15ull;
        h ^= (std::uint64_t(k.Index) << 24) ^ (std::uint64_t(k.Face) << 8) ^ (std::uint64_t(k.FracX) << 56) ^
             (std::uint64_t(k.FracY) << 48);
        return std::hash<std::uint64_t>()(h);
    }
};

using MaskCache = LruCache<GlyphKey, raster::CoverageMask, GlyphKeyHash>;

// The image glyphs are rendered into is kept between renders up to a size
// that covers the digits of a cell of a common size (a 200 x 120 cell's are
// under 100 pixels high). A larger one, for the digits of a cell that
// fills a screen or of a layout on its way to its final size, goes back
// at once: kept, it would stay resident for the life of the program.
constexpr std::size_t kKeptScratchPixels = std::size_t(256) * 256;

struct GlyphStore {
    MaskCache Masks{kGlyphCap, kGlyphByteCap};
    // The one mask too large to keep, valid until the next lookup.
    raster::CoverageMask Uncached;
    std::vector<std::uint32_t> Scratch;
};

// On the heap, freed with the other text caches when the application
// object goes, whatever the order of static destruction.
GlyphStore*& StorePointer() {
    static GlyphStore* store = nullptr;
    return store;
}

GlyphStore& Store() {
    GlyphStore*& store = StorePointer();
    if (!store) store = new GlyphStore;
    return *store;
}

}  // namespace

const raster::CoverageMask* FindGlyph(const FontFace& font, std::uint16_t face, std::uint32_t index, int fracX,
                                      int fracY) {
    const GlyphKey key{font.Serial, index, face, static_cast<std::uint8_t>(fracX & 63),
                       static_cast<std::uint8_t>(fracY & 63)};
    GlyphStore& store = Store();
    if (auto* found = store.Masks.Find(key)) return found;

    const QRawFont& raw = font.Face(face);
    const QRectF bounds = raw.boundingRect(index);
    raster::CoverageMask mask;
    if (bounds.width() > 0 && bounds.height() > 0) {
        // Room for hinting, antialiasing and synthetic emboldening, which
        // may reach past the glyph's nominal box.
        const int pad = 4 + static_cast<int>(raw.pixelSize() / 32);
        const double left = std::floor(bounds.left()), top = std::floor(bounds.top());
        const double width = std::ceil(bounds.right()) - left + 2 * pad + 1;
        const double height = std::ceil(bounds.bottom()) - top + 2 * pad + 1;
        if (!(width * height <= double(kMaxRenderPixels))) return nullptr;
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        std::vector<std::uint32_t>& buffer = store.Scratch;
        const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        if (buffer.size() < pixels) buffer.resize(pixels);
        std::fill_n(buffer.data(), pixels, 0u);
        QImage image(reinterpret_cast<uchar*>(buffer.data()), w, h, static_cast<qsizetype>(w) * 4,
                     QImage::Format_ARGB32_Premultiplied);
        const int ox = pad - static_cast<int>(left), oy = pad - static_cast<int>(top);
        {
            QPainter painter(&image);
            painter.setPen(Qt::white);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes({index});
            run.setPositions({QPointF(0, 0)});
            painter.drawGlyphRun(QPointF(ox + (fracX & 63) / 64.0, oy + (fracY & 63) / 64.0), run);
        }
        // Drawn in opaque white on transparent black, a pixel's alpha is
        // exactly the glyph's coverage of it.
        mask = raster::MakeMask(buffer.data(), w, h, w, -ox, -oy);
        if (buffer.size() > kKeptScratchPixels) std::vector<std::uint32_t>().swap(buffer);
    } else {
        mask.RowStart.assign(1, 0);
        mask.CoverStart.assign(1, 0);
    }
    const std::size_t cost = mask.Bytes() + sizeof(GlyphKey) + 64;
    if (cost > kLargestCachedMask) {
        store.Uncached = std::move(mask);
        return &store.Uncached;
    }
    return store.Masks.Insert(key, std::move(mask), cost);
}

void ClearGlyphCache() {
    GlyphStore& store = Store();
    store.Masks.Clear();
    store.Uncached = raster::CoverageMask();
    std::vector<std::uint32_t>().swap(store.Scratch);
}

void ReleaseGlyphCache() {
    GlyphStore*& store = StorePointer();
    delete store;
    store = nullptr;
}

GlyphCacheStats GlyphStats() {
    MaskCache& m = Store().Masks;
    return GlyphCacheStats{m.Size(), m.MaxEntries(), m.Cost(), m.MaxCost()};
}

}  // namespace vcl::text
