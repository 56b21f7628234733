/*
 * Passes texts through one process-wide translator function; with none set, or for an empty text,
 * TranslateText returns its input unchanged.
 */
#include "vcl/core/SysUtils.h"

namespace vcl {

namespace {
TTextTranslator textTranslator = nullptr;
}  // namespace

void SetTextTranslator(TTextTranslator translator) { textTranslator = translator; }

String TranslateText(const char* Context, const String& Text) {
    if (!textTranslator || Text.empty()) return Text;
    return textTranslator(Context, Text);
}

}  // namespace vcl
