#include "vcl/graphics/Windows.h"

#include <algorithm>
#include <vector>

#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/internal/CanvasEngine.h"

namespace vcl {

namespace {

Integer Clamp(std::int64_t v) { return static_cast<Integer>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// One line of DrawText: its text and the byte offset in it of the
// character marked with "&", or -1.
struct TextLine {
    String Text;
    std::ptrdiff_t Marked = -1;
};

// Strips the "&" prefixes: "&x" shows x (marked as the access key, the
// last such mark wins) and "&&" shows one "&"; a lone "&" at the end is
// dropped.
TextLine StripPrefixes(const String& text) {
    TextLine line;
    line.Text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            line.Text += text[i];
        } else if (i + 1 < text.size()) {
            if (text[i + 1] != '&') line.Marked = static_cast<std::ptrdiff_t>(line.Text.size());
            line.Text += text[++i];
        }
    }
    return line;
}

// The length in bytes of the UTF-8 character that starts at text[i].
std::size_t CharLength(const String& text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::vector<TextLine> SplitLines(const TextLine& all) {
    std::vector<TextLine> lines(1);
    for (std::size_t i = 0; i < all.Text.size(); ++i) {
        const char c = all.Text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < all.Text.size() && all.Text[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        if (static_cast<std::ptrdiff_t>(i) == all.Marked)
            lines.back().Marked = static_cast<std::ptrdiff_t>(lines.back().Text.size());
        lines.back().Text += c;
    }
    return lines;
}

// Breaks a line between words so that each piece fits width, as far as
// its words allow: a word wider than the width keeps a line of its own.
void WrapLine(TCanvas& canvas, const TextLine& line, Integer width, std::vector<TextLine>& out) {
    const String& t = line.Text;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        std::size_t fit = String::npos;
        while (end < t.size()) {
            std::size_t next = t.find(' ', end);
            if (next == String::npos) next = t.size();
            if (fit != String::npos && canvas.TextWidth(t.substr(start, next - start)) > width) break;
            fit = next;
            end = next < t.size() ? next + 1 : next;
        }
        if (fit == String::npos) fit = t.size();
        TextLine piece;
        piece.Text = t.substr(start, fit - start);
        if (line.Marked >= static_cast<std::ptrdiff_t>(start) && line.Marked < static_cast<std::ptrdiff_t>(fit))
            piece.Marked = line.Marked - static_cast<std::ptrdiff_t>(start);
        out.push_back(std::move(piece));
        start = fit;
        while (start < t.size() && t[start] == ' ') ++start;
        if (start >= t.size()) break;
    }
}

}  // namespace

Integer DrawText(HDC dc, const String& text, Integer count, TRect* rect, UINT flags) {
    if (!dc || !rect) return 0;
    // A count of 0 asks for nothing: the rectangle stays as it is, measured
    // or not, and the height is 0.
    if (count == 0) return 0;
    const String shown = count < 0 ? text : text.substr(0, std::min<std::size_t>(text.size(), std::size_t(count)));
    TCanvas& canvas = *dc;
    const TFont& font = canvas.Font();
    TCanvasEngine& engine = canvas.Engine();
    const text::FontFace* face = engine.Face(font);
    const Integer lineHeight = face ? face->Height : 0;
    const bool single = (flags & DT_SINGLELINE) != 0;

    if (shown.empty()) {
        // An empty text is one empty line: it is as high as a line, and
        // measured it has no width and, unless it is a single line, no
        // height in the rectangle.
        if (flags & DT_CALCRECT) {
            rect->Right = rect->Left;
            rect->Bottom = single ? Clamp(std::int64_t(rect->Top) + lineHeight) : rect->Top;
        }
        return lineHeight;
    }

    TextLine all;
    if (flags & DT_NOPREFIX)
        all.Text = shown;
    else
        all = StripPrefixes(shown);
    std::vector<TextLine> lines;
    if (single) {
        lines.push_back(all);
    } else {
        for (const TextLine& line : SplitLines(all)) {
            if (flags & DT_WORDBREAK)
                WrapLine(canvas, line, Clamp(std::int64_t(rect->Right) - rect->Left), lines);
            else
                lines.push_back(line);
        }
    }

    std::vector<Integer> widths;
    Integer widest = 0;
    for (const TextLine& line : lines) {
        widths.push_back(canvas.TextWidth(line.Text));
        widest = std::max(widest, widths.back());
    }
    const std::int64_t total = std::int64_t(lineHeight) * static_cast<std::int64_t>(lines.size());

    std::int64_t y = rect->Top;
    const bool aligned = single && (flags & (DT_VCENTER | DT_BOTTOM));
    if (single && (flags & DT_VCENTER))
        y = rect->Top + (std::int64_t(rect->Bottom) - rect->Top - lineHeight) / 2;
    else if (single && (flags & DT_BOTTOM))
        y = std::int64_t(rect->Bottom) - lineHeight;
    const std::int64_t firstY = y;
    // A single line placed in the middle or at the bottom answers with the
    // offset from the rectangle's top to the bottom of the text, and 1 where
    // that is 0, as 0 would mean failure.
    const std::int64_t offset = firstY + total - rect->Top;
    const Integer answer = aligned ? (offset == 0 ? 1 : Clamp(offset)) : Clamp(total);

    if (flags & DT_CALCRECT) {
        rect->Right = Clamp(std::int64_t(rect->Left) + widest);
        rect->Bottom = Clamp(aligned ? firstY + total : std::int64_t(rect->Top) + total);
        return answer;
    }

    const TRect* clip = (flags & DT_NOCLIP) ? nullptr : rect;
    const std::uint32_t background = ColorToPixel(canvas.Brush().Color());
    const bool opaque = canvas.Brush().Style() == bsSolid;
    for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        const TextLine& line = lines[i];
        std::int64_t x = rect->Left;
        if (flags & DT_CENTER)
            x = rect->Left + (std::int64_t(rect->Right) - rect->Left - widths[i]) / 2;
        else if (flags & DT_RIGHT)
            x = std::int64_t(rect->Right) - widths[i];
        engine.Text(Clamp(x), Clamp(y), clip, line.Text, font, opaque ? &background : nullptr);
        if (line.Marked >= 0) {
            const std::size_t at = static_cast<std::size_t>(line.Marked);
            const Integer from = canvas.TextWidth(line.Text.substr(0, at));
            const Integer to = canvas.TextWidth(line.Text.substr(0, at + CharLength(line.Text, at)));
            engine.Underline(Clamp(x + from), Clamp(y), to - from, clip, font);
        }
    }
    if (canvas.OnChange) canvas.OnChange();
    return answer;
}

bool InflateRect(TRect& rect, Integer dx, Integer dy) {
    rect.Left = Clamp(std::int64_t(rect.Left) - dx);
    rect.Top = Clamp(std::int64_t(rect.Top) - dy);
    rect.Right = Clamp(std::int64_t(rect.Right) + dx);
    rect.Bottom = Clamp(std::int64_t(rect.Bottom) + dy);
    return true;
}

bool OffsetRect(TRect& rect, Integer dx, Integer dy) {
    rect.Left = Clamp(std::int64_t(rect.Left) + dx);
    rect.Top = Clamp(std::int64_t(rect.Top) + dy);
    rect.Right = Clamp(std::int64_t(rect.Right) + dx);
    rect.Bottom = Clamp(std::int64_t(rect.Bottom) + dy);
    return true;
}

Integer MulDiv(Integer number, Integer numerator, Integer denominator) {
    if (denominator == 0) return -1;
    const std::int64_t n = std::int64_t(number) * numerator;
    const std::int64_t d = denominator;
    const std::int64_t magnitude = ((n < 0 ? -n : n) + (d < 0 ? -d : d) / 2) / (d < 0 ? -d : d);
    const std::int64_t q = (n < 0) != (d < 0) ? -magnitude : magnitude;
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return static_cast<Integer>(q);
}

}  // namespace vcl
