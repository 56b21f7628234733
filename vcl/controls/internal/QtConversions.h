// Conversions between the vcl layer's values and Qt's that the controls
// share (internal to the controls).
#pragma once

#include <QColor>
#include <QString>

#include "vcl/core/System.h"
#include "vcl/graphics/Graphics.h"

namespace vcl {

inline QColor ToQColor(TColor color) { return QColor::fromRgb(ColorToPixel(color)); }

inline TColor FromQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

inline QString ToQString(const String& s) { return QString::fromStdString(s); }

}  // namespace vcl
