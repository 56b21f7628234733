// Saving and restoring the palette, the items' scales and options, and the
// areas' layouts in the ini file named after the program.
#include <memory>

#include "components/LayoutLimits.h"
#include "components/untCorvane.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace untCorvane {

namespace {

// The program's executable with its extension replaced by ".ini" (or
// ".ini" appended), worked out afresh by every operation.
String SettingsFileName() { return ChangeFileExt(ExecutablePath(), ".ini"); }

// Position of the first occurrence of c, counted from 1; 0 when there is
// none. The readers below follow the positions of the file's grammar.
size_t Pos(char c, const String& s) {
    const size_t at = s.find(c);
    return at == String::npos ? 0 : at + 1;
}

String OptionsKey(Integer ID) { return Format("Options%d", {ID}); }

// Takes the next bound from the front of value: the text before the first
// blank, trimmed, with no text counting as 0. Without a blank the value
// stays as it is.
double TakeBound(String& value) {
    const size_t p = Pos(' ', value);
    String field = p > 1 ? Trim(value.substr(0, p - 1)) : String();
    if (field.empty()) field = "0";
    const double bound = StrToFloat(field);
    if (p > 0) value.erase(0, p);
    return bound;
}

Integer RowIndexOf(const String& text) {
    const Integer row = StrToInt(text);
    if (row > MaxRowIndex) throw EConvertError("'" + text + "' is not a valid integer value");
    return row;
}

}  // namespace

// ---------------------------------------------------------------------------
// TValueData

void TValueData::SaveColors() {
    TIniFile ini(SettingsFileName());
    // "%d %d %d %d %d %d %d" of the seven colours in slot order.
    String colors;
    for (TColor TValueData::*slot : PaletteSlots) colors += (colors.empty() ? "" : " ") + Format("%d", {this->*slot});
    ini.WriteString(FIniSection, "Colors", colors);
    ini.UpdateFile();
}

void TValueData::RestoreColors() {
    TIniFile ini(SettingsFileName());
    String value = ini.ReadString(FIniSection, "Colors", "") + " ";
    try {
        for (TColor TValueData::*slot : PaletteSlots) {
            const size_t p = Pos(' ', value);
            if (p == 0) break;
            this->*slot = StrToInt(value.substr(0, p - 1));
            value.erase(0, p);
        }
    } catch (const EConvertError&) {
        // A colour that does not convert ends the reading; the colours read
        // so far stay.
    }
}

void TValueData::SaveOptions() {
    TIniFile ini(SettingsFileName());
    for (Integer index = 1; index <= CountItems(); ++index) {
        const TValueItem item = GetItem(IndexToID(index));
        const String& fmt = item.DisplayFormat;
        const TValueOptions o = item.Options;
        const String bits = Format("%d%d%d%d%d%d%d%d",
                                   {int(o.Contains(voBar)), int(o.Contains(voBarGrid)), int(o.Contains(voBarAvg)),
                                    int(o.Contains(voHistory)), int(o.Contains(voHistoryGrid)),
                                    int(o.Contains(voHistoryAvg)), int(o.Contains(voHistoryLeft)),
                                    int(o.Contains(voMinMax))});
        ini.WriteString(FIniSection, OptionsKey(item.ID),
                        Trim(Format(fmt, {item.Minimum})) + " " + Trim(Format(fmt, {item.Maximum})) + " " +
                            Trim(Format(fmt, {item.Step})) + " " + bits);
    }
    ini.UpdateFile();
}

void TValueData::RestoreOptions() {
    TIniFile ini(SettingsFileName());
    for (Integer index = 1; index <= CountItems(); ++index) {
        const Integer ID = IndexToID(index);
        // An item without a key (the first run, before there is a file)
        // keeps its bounds and options rather than losing them to zeros.
        if (!ini.ValueExists(FIniSection, OptionsKey(ID))) continue;
        String value = ini.ReadString(FIniSection, OptionsKey(ID), "");
        for (char& c : value)
            if (c == '.' || c == ',') c = FormatSettings.DecimalSeparator;
        TValueItem item = GetItem(ID);
        item.Options.Clear();
        item.Minimum = TakeBound(value);
        item.Maximum = TakeBound(value);
        item.Step = TakeBound(value);
        value = Trim(value);
        for (size_t k = 0; k < 8 && k < value.size(); ++k)
            if (value[k] == '1') item.Options.Include(static_cast<TValueOption>(k));
        SetItem(ID, item);
    }
}

// ---------------------------------------------------------------------------
// TCorvane

void TCorvane::SaveItems() {
    String text;
    for (Integer r = 0; r < RowCount(); ++r) {
        TValueRow* row = Rows(r);
        for (Integer c = 0; c < row->CellCount(); ++c) text = Format("%s %d.%d", {text, r, row->Cells(c)->ID()});
    }
    TIniFile ini(SettingsFileName());
    ini.WriteString(FIniSection, "Items", Trim(text));
    ini.UpdateFile();
}

void TCorvane::RestoreItems() {
    String value;
    {
        TIniFile ini(SettingsFileName());
        value = ini.ReadString(FIniSection, "Items", "") + " ";
    }
    size_t p = Pos(' ', value);
    while (p > 1) {
        const size_t d = Pos('.', value);
        const String rowText = d > 0 ? value.substr(0, d - 1) : String();
        const String idText = d > 0 && p > d ? value.substr(d, p - d - 1) : String();
        const Integer row = RowIndexOf(rowText);
        const Integer ID = StrToInt(idText);
        AddCellAt(row, ID);
        value.erase(0, p);
        p = Pos(' ', value);
    }
}

}  // namespace untCorvane
