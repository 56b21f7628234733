// System colours: a colour with the high bit set names an entry of the
// desktop's colour scheme. Here the scheme is the application's palette,
// read at the moment of drawing, so a dark desktop theme paints dark cells.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

#include "vcl/graphics/Graphics.h"

namespace vcl {

namespace {

constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// The classic Windows scheme, for a program without an application object.
constexpr TColor kClassic[] = {
    Rgb(192, 192, 192),  // clScrollBar
    Rgb(0, 128, 128),    // clBackground
    Rgb(0, 0, 128),      // clActiveCaption
    Rgb(128, 128, 128),  // clInactiveCaption
    Rgb(192, 192, 192),  // clMenu
    Rgb(255, 255, 255),  // clWindow
    Rgb(0, 0, 0),        // clWindowFrame
    Rgb(0, 0, 0),        // clMenuText
    Rgb(0, 0, 0),        // clWindowText
    Rgb(255, 255, 255),  // clCaptionText
    Rgb(192, 192, 192),  // clActiveBorder
    Rgb(192, 192, 192),  // clInactiveBorder
    Rgb(128, 128, 128),  // clAppWorkSpace
    Rgb(0, 0, 128),      // clHighlight
    Rgb(255, 255, 255),  // clHighlightText
    Rgb(192, 192, 192),  // clBtnFace
    Rgb(128, 128, 128),  // clBtnShadow
    Rgb(128, 128, 128),  // clGrayText
    Rgb(0, 0, 0),        // clBtnText
    Rgb(192, 192, 192),  // clInactiveCaptionText
    Rgb(255, 255, 255),  // clBtnHighlight
    Rgb(0, 0, 0),        // cl3DDkShadow
    Rgb(223, 223, 223),  // cl3DLight
    Rgb(0, 0, 0),        // clInfoText
    Rgb(255, 255, 225),  // clInfoBk
};
constexpr int kClassicCount = static_cast<int>(sizeof(kClassic) / sizeof(kClassic[0]));

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Where each scheme entry lives in a Qt palette. The 3D colours follow the
// Windows look in a light theme: a white highlight edge (Light) and a mid
// grey shadow (Dark), with Shadow as the darkest line.
constexpr PaletteEntry kPaletteMap[] = {
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Dark},             // clBackground
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Mid},            // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::Text},             // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Button},           // clActiveBorder
    {QPalette::Inactive, QPalette::Button},         // clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Disabled, QPalette::WindowText},     // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
};
static_assert(sizeof(kPaletteMap) / sizeof(kPaletteMap[0]) == sizeof(kClassic) / sizeof(kClassic[0]));

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

TColor ColorToRGB(TColor color) {
    if (color >= 0) return color;
    const int index = static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu);
    // An index past the scheme reads as black, as GetSysColor gives 0.
    if (index >= kClassicCount) return clBlack;
    if (!HasGuiApplication()) return kClassic[index];
    const PaletteEntry& entry = kPaletteMap[index];
    const QColor c = QGuiApplication::palette().color(entry.group, entry.role);
    return Rgb(c.red(), c.green(), c.blue());
}

std::uint64_t SystemColorsKey() {
    if (!HasGuiApplication()) return 0;
    return static_cast<std::uint64_t>(QGuiApplication::palette().cacheKey());
}

std::uint32_t ColorToPixel(TColor color) {
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

}  // namespace vcl
