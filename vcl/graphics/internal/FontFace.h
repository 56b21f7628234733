// FontFace: one font as the canvas uses it, and the key it is found by
// (internal to the vcl layer). The font cache makes them; the glyph cache
// renders from them.
#pragma once

#include <QFont>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vcl::text {

struct FontKey {
    std::string Name;
    int PixelSize = 0;
    unsigned Style = 0;  // the bits of TFontStyles
    bool FixedPitch = false;
    bool operator==(const FontKey&) const = default;
};

struct ShapedText;

// One font as the canvas uses it. Text laid out in it may also use
// fallback faces (for characters the font lacks); each face it met has a
// small index here, which glyphs refer to.
class FontFace {
public:
    std::uint64_t Serial = 0;  // unique for the life of the process
    FontKey Key;
    QFont Font;
    // The line's metrics as the font the text was laid out for has them:
    // a stand-in face (FontSubstitutes) reports those of the font it stands
    // for, so that layouts made for that font come out the same.
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;  // Ascent + Descent: the height of a line, as GDI's tmHeight
    // Where the glyphs' baseline lies below the top of the line: the face's
    // own ascent, so that its glyphs stay inside the line as it draws them.
    int Baseline = 0;
    int UnderlinePos = 0;  // below the baseline
    int StrikeOutPos = 0;  // above the baseline
    int LineWidth = 1;
    // Glyphs of this size come from Qt's glyph cache, which places them at
    // quarter pixels; larger ones are filled from their outlines at their
    // exact position.
    bool QuarterPixel = true;

    const QRawFont& Face(std::uint16_t index) const { return FFaces[index]; }
    std::uint16_t FaceIndex(const QRawFont& face) const;

    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // What the font has shown about laying out numbers (see Shape).
    struct PlainAdvances;
    PlainAdvances& Plain() const;

    // The number laid out last, which a paint usually measures and then
    // draws.
    mutable std::string LastPlainText;
    mutable std::shared_ptr<const ShapedText> LastPlain;

private:
    mutable std::vector<QRawFont> FFaces;
    mutable std::unique_ptr<PlainAdvances> FPlain;
};

}  // namespace vcl::text
