// Captions with access keys as they show (internal to the controls).
#pragma once

#include <QString>

namespace vcl {

// The caption as it shows: "&&" is one "&", a single "&" marks the access
// key and shows nothing.
inline QString WithoutAccessMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" shows "x", and "&&" therefore one "&".
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

}  // namespace vcl
