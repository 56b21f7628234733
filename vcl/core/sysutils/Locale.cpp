#include "vcl/core/SysUtils.h"

#include <string_view>

#include <langinfo.h>
#include <locale.h>

namespace vcl {

TFormatSettings FormatSettings;

namespace {

// A separator must be one byte. Locales whose thousands separator is a
// no-break space (U+00A0, U+202F) get a plain blank; one with no separator
// or another wide one gets whichever of ',' and '.' is not the decimal one.
TFormatSettings ReadLocaleSettings() {
    TFormatSettings settings;
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return settings;

    const std::string_view radix = nl_langinfo_l(RADIXCHAR, locale);
    const std::string_view thousands = nl_langinfo_l(THOUSEP, locale);
    if (radix.size() == 1) settings.DecimalSeparator = radix[0];
    if (thousands.size() == 1)
        settings.ThousandSeparator = thousands[0];
    else if (thousands == "\xC2\xA0" || thousands == "\xE2\x80\xAF")
        settings.ThousandSeparator = ' ';
    else
        settings.ThousandSeparator = settings.DecimalSeparator == ',' ? '.' : ',';
    if (settings.ThousandSeparator == settings.DecimalSeparator)
        settings.ThousandSeparator = settings.DecimalSeparator == ',' ? '.' : ',';
    freelocale(locale);
    return settings;
}

// FormatSettings itself is constant-initialised, so any code that runs
// before this reads '.' and ','; the locale replaces them at load time.
struct LocaleAtStartUp {
    LocaleAtStartUp() { GetLocaleFormatSettings(); }
} localeAtStartUp;

}  // namespace

void GetLocaleFormatSettings() { FormatSettings = ReadLocaleSettings(); }

}  // namespace vcl
