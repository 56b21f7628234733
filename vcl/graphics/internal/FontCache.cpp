#include "vcl/graphics/internal/FontCache.h"

#include "vcl/graphics/internal/FontSubstitutes.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

#include "vcl/graphics/internal/GlyphCache.h"
#include "vcl/graphics/internal/LruCache.h"

namespace vcl::text {

namespace {

constexpr std::size_t kFontCap = 64;
constexpr std::size_t kLayoutCap = 4096;
constexpr std::size_t kLayoutByteCap = std::size_t(4) << 20;
// Qt's own glyph cache holds glyphs up to this pixel size.
constexpr int kQtCachedGlyphSize = 64;
// The size at which a family's ratio of line height to pixel size is read.
constexpr int kReferencePixelSize = 1000;
// Longer numbers are shaped as any other text (and cached): laying them out
// plainly is for the short texts a cell draws on every paint.
constexpr std::size_t kLongestPlainText = 64;

// These flags are the TFontStyle ordinals as bits.
constexpr unsigned kBold = 1u << 0, kItalic = 1u << 1;

inline void HashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
        std::size_t h = std::hash<std::string>()(k.Name);
        HashCombine(h, std::hash<int>()(k.PixelSize));
        HashCombine(h, k.Style | (k.FixedPitch ? 0x100u : 0u));
        return h;
    }
};

struct LayoutKey {
    std::uint64_t Font;
    std::string Text;
    bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const {
        std::size_t h = std::hash<std::string>()(k.Text);
        HashCombine(h, std::hash<std::uint64_t>()(k.Font));
        return h;
    }
};

struct Caches {
    LruCache<FontKey, std::shared_ptr<const FontFace>, FontKeyHash> Fonts{kFontCap, std::size_t(-1)};
    LruCache<LayoutKey, std::shared_ptr<const ShapedText>, LayoutKeyHash> Layouts{kLayoutCap, kLayoutByteCap};
    // Pixel sizes for cell heights (see CellHeightToPixelSize).
    LruCache<FontKey, int, FontKeyHash> CellSizes{256, std::size_t(-1)};
    std::uint64_t NextSerial = 1;
    bool CleanupRegistered = false;
};

// The caches live on the heap and go when the application object goes
// (see EnsureCleanup), not with the other statics: an application object
// that is itself a static may outlive them.
Caches*& CachesPointer() {
    static Caches* caches = nullptr;
    return caches;
}

Caches& TheCaches() {
    Caches*& caches = CachesPointer();
    if (!caches) caches = new Caches;
    return *caches;
}

void ReleaseOnExit() {
    Caches*& caches = CachesPointer();
    delete caches;
    caches = nullptr;
    ReleaseGlyphCache();
}

// The caches hold Qt font objects, which must go before the application
// object takes the font database with it.
void EnsureCleanup(Caches& c) {
    if (c.CleanupRegistered) return;
    c.CleanupRegistered = true;
    qAddPostRoutine(ReleaseOnExit);
}

QFont MakeQFont(const FontKey& key) {
    QFont f;
    if (!key.Name.empty()) f.setFamily(QString::fromStdString(key.Name));
    f.setPixelSize(key.PixelSize);
    f.setBold((key.Style & kBold) != 0);
    f.setItalic((key.Style & kItalic) != 0);
    if (key.FixedPitch) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    return f;
}

// What GDI draws for these characters on a single line is not a break or a
// tab stop; they take the room of a space.
QString SingleLine(QString s) {
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\r' || u == '\t' || u == 0x2028 || u == 0x2029 || u == 0x0B || u == 0x0C)
            c = QChar(u' ');
    }
    return s;
}

std::shared_ptr<const ShapedText> Layout(const FontFace& font, const std::string& text) {
    auto shaped = std::make_shared<ShapedText>();
    QTextLayout layout(SingleLine(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))), font.Font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(0);
    layout.endLayout();
    if (!line.isValid()) return shaped;
    shaped->Width = qRound(line.horizontalAdvance());
    const qreal ascent = line.ascent();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const std::uint16_t face = font.FaceIndex(run.rawFont());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            shaped->Glyphs.push_back(ShapedGlyph{indexes[i], face,
                                                 static_cast<std::int32_t>(qRound(positions[i].x() * 64)),
                                                 static_cast<std::int32_t>(qRound((positions[i].y() - ascent) * 64))});
    }
    return shaped;
}

// The characters numbers are written with; each has a slot in the tables
// of a font's plain advances.
constexpr char kPlainChars[] = "0123456789.,-+ ";
constexpr int kPlainCount = sizeof kPlainChars - 1;

int PlainSlot(unsigned char c) {
    static const auto slots = [] {
        std::array<std::int8_t, 256> s;
        s.fill(-1);
        for (int i = 0; i < kPlainCount; ++i)
            s[static_cast<unsigned char>(kPlainChars[i])] = static_cast<std::int8_t>(i);
        return s;
    }();
    return slots[c];
}

}  // namespace

// For each character of kPlainChars and each pair of them, whether shaping
// lays them out as their advances say: one glyph each from the font's own
// face, on the baseline, the second glyph one advance after the first, the
// pair's width the rounded sum. Unknown until first asked.
struct FontFace::PlainAdvances {
    enum State : std::int8_t { kUnknown, kPlain, kShaped };
    std::array<State, kPlainCount> Char{};
    std::array<std::uint32_t, kPlainCount> Index{};
    std::array<std::int32_t, kPlainCount> Advance64{};
    std::array<std::array<State, kPlainCount>, kPlainCount> Pair{};
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

FontFace::PlainAdvances& FontFace::Plain() const {
    if (!FPlain) FPlain = std::make_unique<PlainAdvances>();
    return *FPlain;
}

namespace {

using Plain = FontFace::PlainAdvances;

bool CharIsPlain(const FontFace& font, int slot) {
    Plain& p = font.Plain();
    if (p.Char[slot] == Plain::kUnknown) {
        p.Char[slot] = Plain::kShaped;
        const std::string one(1, kPlainChars[slot]), two(2, kPlainChars[slot]);
        const auto a = Layout(font, one), b = Layout(font, two);
        if (a->Glyphs.size() == 1 && b->Glyphs.size() == 2) {
            const ShapedGlyph& g = a->Glyphs[0];
            const std::int32_t advance = b->Glyphs[1].X64;
            if (g.Face == 0 && g.Index != 0 && g.X64 == 0 && g.Y64 == 0 && b->Glyphs[0].Index == g.Index &&
                b->Glyphs[1].Index == g.Index && b->Glyphs[1].Y64 == 0 && a->Width == qRound(advance / 64.0)) {
                p.Index[slot] = g.Index;
                p.Advance64[slot] = advance;
                p.Char[slot] = Plain::kPlain;
            }
        }
    }
    return p.Char[slot] == Plain::kPlain;
}

bool PairIsPlain(const FontFace& font, int first, int second) {
    Plain& p = font.Plain();
    Plain::State& state = p.Pair[first][second];
    if (state == Plain::kUnknown) {
        state = Plain::kShaped;
        const auto ab = Layout(font, std::string{kPlainChars[first], kPlainChars[second]});
        if (ab->Glyphs.size() == 2 && ab->Glyphs[0].Index == p.Index[first] && ab->Glyphs[1].Index == p.Index[second] &&
            ab->Glyphs[0].X64 == 0 && ab->Glyphs[1].X64 == p.Advance64[first] && ab->Glyphs[0].Face == 0 &&
            ab->Glyphs[1].Face == 0 && ab->Glyphs[0].Y64 == 0 && ab->Glyphs[1].Y64 == 0 &&
            ab->Width == qRound((p.Advance64[first] + p.Advance64[second]) / 64.0))
            state = Plain::kPlain;
    }
    return state == Plain::kPlain;
}

// The number laid out from its characters' advances; false when the text
// is not a number or the font shapes some of its characters otherwise.
bool LayOutPlainly(const FontFace& font, const std::string& text, ShapedText& shaped) {
    int previous = -1;
    for (const char c : text) {
        const int slot = PlainSlot(static_cast<unsigned char>(c));
        if (slot < 0 || !CharIsPlain(font, slot)) return false;
        if (previous >= 0 && !PairIsPlain(font, previous, slot)) return false;
        previous = slot;
    }
    const Plain& p = font.Plain();
    shaped.Glyphs.clear();
    shaped.Glyphs.reserve(text.size());
    std::int64_t x64 = 0;
    for (const char c : text) {
        const int slot = PlainSlot(static_cast<unsigned char>(c));
        shaped.Glyphs.push_back(ShapedGlyph{p.Index[slot], 0, static_cast<std::int32_t>(x64), 0});
        x64 += p.Advance64[slot];
    }
    shaped.Width = qRound(x64 / 64.0);
    return true;
}

}  // namespace

std::uint16_t FontFace::FaceIndex(const QRawFont& face) const {
    for (std::size_t i = 0; i < FFaces.size(); ++i)
        if (FFaces[i] == face) return static_cast<std::uint16_t>(i);
    // A string can only bring in as many faces as the system has fonts;
    // past the index range the last face stands in.
    if (FFaces.size() >= 0xFFFF) return 0xFFFE;
    FFaces.push_back(face);
    return static_cast<std::uint16_t>(FFaces.size() - 1);
}

bool Available() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

std::shared_ptr<const FontFace> FindFont(const FontKey& key) {
    if (key.PixelSize <= 0 || !Available()) return nullptr;
    Caches& c = TheCaches();
    if (auto* found = c.Fonts.Find(key)) return *found;
    EnsureCleanup(c);
    FontKey actual = key;
    if (actual.PixelSize > kMaxPixelSize) actual.PixelSize = kMaxPixelSize;
    auto face = std::make_shared<FontFace>();
    face->Serial = c.NextSerial++;
    face->Key = key;
    face->Font = MakeQFont(actual);
    const QFontMetrics metrics(face->Font);
    const QFontMetricsF exact(face->Font);
    face->Baseline = metrics.ascent();
    face->Ascent = metrics.ascent();
    face->Descent = metrics.descent();
    if (const StandInMetrics* stood = StandInMetricsOf(key.Name, key.PixelSize)) {
        face->Ascent = stood->Ascent;
        face->Descent = stood->Descent;
    }
    face->Height = face->Ascent + face->Descent;
    face->LineWidth = std::max(1, qRound(exact.lineWidth()));
    face->UnderlinePos = qRound(exact.underlinePos());
    face->StrikeOutPos = qRound(exact.strikeOutPos());
    face->QuarterPixel = actual.PixelSize <= kQtCachedGlyphSize;
    // The face of the font itself comes first, so that plain text never
    // needs more than index 0.
    face->FaceIndex(QRawFont::fromFont(face->Font));
    c.Fonts.Insert(key, face, 1);
    return face;
}

std::shared_ptr<const ShapedText> Shape(const FontFace& font, const std::string& text) {
    static const auto empty = std::make_shared<const ShapedText>();
    if (text.empty()) return empty;
    if (text.size() <= kLongestPlainText) {
        if (font.LastPlain && font.LastPlainText == text) return font.LastPlain;
        auto plain = std::make_shared<ShapedText>();
        if (LayOutPlainly(font, text, *plain)) {
            font.LastPlainText = text;
            font.LastPlain = plain;
            return plain;
        }
    }
    Caches& c = TheCaches();
    LayoutKey key{font.Serial, text};
    if (auto* found = c.Layouts.Find(key)) return *found;
    auto shaped = Layout(font, text);
    const std::size_t cost = sizeof(ShapedText) + text.size() + shaped->Glyphs.size() * sizeof(ShapedGlyph) + 64;
    c.Layouts.Insert(key, shaped, cost);
    return shaped;
}

int CellHeightToPixelSize(const FontKey& key, int cellHeight) {
    if (cellHeight <= 0) return 0;
    if (!Available()) return std::min(cellHeight, kMaxPixelSize);
    Caches& c = TheCaches();
    // Remembered per family, style and cell height; the pixel size is kept
    // in the key's place of the size as the negated cell height.
    FontKey request = key;
    request.PixelSize = -std::min(cellHeight, kMaxPixelSize * 2);
    if (int* found = c.CellSizes.Find(request)) return *found;
    EnsureCleanup(c);
    auto height = [&](int pixels) {
        FontKey k = key;
        k.PixelSize = pixels;
        return QFontMetrics(MakeQFont(k)).height();
    };
    // As GDI maps a cell height: the largest size whose line is no taller,
    // found from the proportion at a reference size.
    const int reference = std::max(1, height(kReferencePixelSize));
    int size = std::clamp(
        qRound(std::min<double>(double(-request.PixelSize) * kReferencePixelSize / reference, kMaxPixelSize)), 1,
        kMaxPixelSize);
    while (size > 1 && height(size) > -request.PixelSize) --size;
    while (size < kMaxPixelSize && height(size + 1) <= -request.PixelSize) ++size;
    c.CellSizes.Insert(request, size, 1);
    return size;
}

CacheStats Stats() {
    Caches& c = TheCaches();
    const GlyphCacheStats g = GlyphStats();
    return CacheStats{c.Fonts.Size(),   c.Fonts.MaxEntries(),
                      c.Layouts.Size(), c.Layouts.MaxEntries(),
                      c.Layouts.Cost(), c.Layouts.MaxCost(),
                      g.Count,          g.Cap,
                      g.Bytes,          g.ByteCap};
}

void ClearCaches() {
    Caches& c = TheCaches();
    c.Layouts.Clear();
    c.Fonts.Clear();
    c.CellSizes.Clear();
    ClearGlyphCache();
}

}  // namespace vcl::text
