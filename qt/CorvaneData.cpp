/*
 * Wraps an untCorvane::TValueData for Qt callers: texts cross as UTF-8, colours as QColors, and a
 * std::exception from reading options or from saving becomes a false return with its message kept
 * in FError. The property setters compare with the current value, write to the component and only
 * then emit, so a connected slot already reads the new state. The colour properties share color
 * and setColor, told apart by a slot number. Making an object also points the components' text
 * lookup at Qt's translators, a hook shared by the whole process.
 */
#include "qt/CorvaneData.h"

#include <QCoreApplication>

#include <exception>

#include "components/untCorvane.h"
#include "vcl/core/SysUtils.h"

namespace {

// QCoreApplication::translate returns the source text when no translator knows it, so an
// untranslated text shows in English.
vcl::String TranslateWithQt(const char* context, const vcl::String& text) {
    return QCoreApplication::translate(context, text.c_str()).toStdString();
}

// The hook points into this library: it is taken back when the library
// goes (a plugin unloaded), so the components never call into freed code.
struct TTranslatorHook {
    // Set only by useQtTranslations, so a library that never installed the hook leaves the
    // translator alone when it goes.
    bool installed = false;
    ~TTranslatorHook() {
        if (installed) vcl::SetTextTranslator(nullptr);
    }
};
TTranslatorHook translatorHook;

}  // namespace

void CorvaneData::useQtTranslations() {
    vcl::SetTextTranslator(&TranslateWithQt);
    translatorHook.installed = true;
}

// The component is given no owner of its own kind, so FData alone frees it.
CorvaneData::CorvaneData(QObject* parent) : QObject(parent), FData(new untCorvane::TValueData(nullptr)) {
    useQtTranslations();
}

// Defined here because the header only forward-declares TValueData, and unique_ptr needs the
// complete type to delete it.
CorvaneData::~CorvaneData() = default;

bool CorvaneData::addItem(int id, const QString& caption, const QString& hint, const QString& format) {
    const vcl::String fmt = format.toStdString();
    // A format that does not take one number would fail every paint and
    // every save of the item.
    try {
        (void)vcl::Format(fmt, {0.0});
    } catch (const std::exception&) {
        return false;
    }
    FData->AddItem(id, caption.toStdString(), hint.toStdString(), fmt);
    return true;
}

void CorvaneData::setValue(int id, double value) { FData->SetData(id, value); }

// The ID is checked before GetItem is called, so an unregistered one reads as 0.
double CorvaneData::value(int id) const { return FData->ValidID(id) ? FData->GetItem(id).Value : 0.0; }

bool CorvaneData::contains(int id) const { return FData->ValidID(id); }

QList<int> CorvaneData::ids() const {
    QList<int> result;
    for (const untCorvane::TValueItem& item : FData->Items()) result.append(item.ID);
    return result;
}

void CorvaneData::clearValues() { FData->Clear(); }

QString CorvaneData::iniSection() const { return QString::fromStdString(FData->IniSection()); }

void CorvaneData::setIniSection(const QString& section) {
    if (section == iniSection()) return;
    FData->SetIniSection(section.toStdString());
    Q_EMIT iniSectionChanged(section);
}

QString CorvaneData::settingsFile() const { return QString::fromStdString(FData->SettingsFile()); }

void CorvaneData::setSettingsFile(const QString& fileName) {
    if (fileName == settingsFile()) return;
    FData->SetSettingsFile(fileName.toStdString());
    Q_EMIT settingsFileChanged(fileName);
}

// Records the outcome for errorString and passes ok through, so callers can return it directly.
// Success empties both FError and *error, which clears an earlier failure.
bool CorvaneData::finish(bool ok, const QString& reason, QString* error) {
    FError = ok ? QString() : reason;
    if (error) *error = FError;
    return ok;
}

bool CorvaneData::restoreSettings(QString* error) {
    // Taken before anything is read, so that colorsChanged goes out only if the palette really
    // differs afterwards.
    const untCorvane::TPaletteColors before = untCorvane::PaletteColorsOf(*FData);
    bool ok = true;
    QString reason;
    try {
        FData->RestoreOptions();
    } catch (const std::exception& e) {
        ok = false;
        reason = QString::fromStdString(e.what());
    }
    // Outside the try block on purpose of order: a failure among the options is remembered in
    // reason, and the colours are still read.
    FData->RestoreColors();
    if (untCorvane::PaletteColorsOf(*FData) != before) Q_EMIT colorsChanged();
    return finish(ok, reason, error);
}

bool CorvaneData::saveSettings(QString* error) {
    try {
        FData->SaveOptions();
        FData->SaveColors();
    } catch (const std::exception& e) {
        return finish(false, QString::fromStdString(e.what()), error);
    }
    return finish(true, QString(), error);
}

QString CorvaneData::errorString() const { return FError; }

QColor CorvaneData::color(int slot) const {
    // The palette holds 0x00BBGGRR, or a system colour resolved when drawn.
    const vcl::TColor rgb = vcl::ColorToRGB(FData.get()->*untCorvane::PaletteSlots[static_cast<std::size_t>(slot)]);
    // Red sits in the lowest byte: 0x0000FFFF gives red 255, green 255, blue 0, which is yellow.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void CorvaneData::setColor(int slot, const QColor& color) {
    if (!color.isValid()) return;
    // A colour given as HSV or CMYK is converted once before its channels are packed. Alpha is
    // dropped; pure blue becomes 0xFF0000.
    const QColor rgb = color.toRgb();
    const vcl::TColor value = rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
    vcl::TColor& stored = FData.get()->*untCorvane::PaletteSlots[static_cast<std::size_t>(slot)];
    // Compares the raw stored value, not the resolved one: a slot holding a system colour becomes
    // a fixed colour even when both look the same now.
    if (stored == value) return;
    stored = value;
    FData->UpdateAreas();
    Q_EMIT colorsChanged();
}

// The slot numbers from here on must follow the order of untCorvane::PaletteSlots, and a getter
// and its setter must use the same one.
QColor CorvaneData::barLeftColor() const { return color(0); }
void CorvaneData::setBarLeftColor(const QColor& c) { setColor(0, c); }
QColor CorvaneData::barRightColor() const { return color(1); }
void CorvaneData::setBarRightColor(const QColor& c) { setColor(1, c); }
QColor CorvaneData::barGridColor() const { return color(2); }
void CorvaneData::setBarGridColor(const QColor& c) { setColor(2, c); }
QColor CorvaneData::barAverageColor() const { return color(3); }
void CorvaneData::setBarAverageColor(const QColor& c) { setColor(3, c); }
QColor CorvaneData::historyGraphColor() const { return color(4); }
void CorvaneData::setHistoryGraphColor(const QColor& c) { setColor(4, c); }
QColor CorvaneData::historyGridColor() const { return color(5); }
void CorvaneData::setHistoryGridColor(const QColor& c) { setColor(5, c); }
QColor CorvaneData::historyAverageColor() const { return color(6); }
void CorvaneData::setHistoryAverageColor(const QColor& c) { setColor(6, c); }

untCorvane::TValueData* CorvaneData::component() const { return FData.get(); }
