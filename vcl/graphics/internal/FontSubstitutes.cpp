#include "vcl/graphics/internal/FontSubstitutes.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>

namespace vcl {

namespace {

struct Substitute {
    const char* Name;
    const char* Face;
};

// The Liberation faces were drawn to the metrics of these fonts. "MS Sans
// Serif", "Microsoft Sans Serif", "Tahoma" and "Segoe UI" are close enough
// to Arial's widths that a form designed for them fits in Liberation Sans,
// which no other face installed here does.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},        {"Segoe UI", "Liberation Sans"},
    {"Arial", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

bool SameName(const String& a, const char* b) {
    const String other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

String SubstituteFontName(const String& name) {
    for (const Substitute& s : kSubstitutes)
        if (SameName(name, s.Name)) return s.Face;
    return String();
}

const StandInMetrics* StandInMetricsOf(const String& name, int pixelSize) {
    // MS Sans Serif is a bitmap font: its 8-point size at 96 dpi is drawn
    // 11 pixels high with a 13-pixel line. The other faces of the table are
    // outline fonts whose stand-ins share their metrics at every size.
    static constexpr StandInMetrics msSansSerif8{11, 2};
    if (pixelSize == 11 && SameName(name, "MS Sans Serif")) return &msSansSerif8;
    return nullptr;
}

void InstallFontSubstitutes() {
    for (const Substitute& s : kSubstitutes) {
        const QString name = QString::fromLatin1(s.Name);
        const QString face = QString::fromLatin1(s.Face);
        // Qt consults substitutes only for a family it cannot find, which
        // is what the table means: an installed original wins.
        if (!QFont::substitutes(name).contains(face)) QFont::insertSubstitution(name, face);
    }
}

namespace {

// Fonts are resolved by every part of the layer (widgets, the canvas, the
// form scaling), so the table is in place before any of them runs.
const bool substitutesInstalled = (InstallFontSubstitutes(), true);

}  // namespace

}  // namespace vcl
