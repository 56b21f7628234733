// Saving and restoring the palette, the items' scales and options, and the
// areas' layouts in the ini file named after the program.
#include <memory>

#include "components/Corvane.h"
#include "components/LayoutLimits.h"
#include "components/ValueCell.h"
#include "components/ValueData.h"
#include "components/ValueRow.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"
#include "vcl/files/IniFiles.h"

namespace untCorvane {

namespace {

// The component's own settings file, or the program's (SettingsFileName:
// the executable's path with ".ini" where that can be written), worked out
// afresh by every operation.
String FileOf(const String& own) { return own.empty() ? SettingsFileName() : own; }

// A save writes the file, made ready for it; a restore reads it, or the
// settings the program was installed with while it has saved none.
String FileToWrite(const String& own) {
    const String file = FileOf(own);
    PrepareSettingsFile(file);
    return file;
}
String FileToRead(const String& own) { return SettingsFileToRead(FileOf(own)); }

// Position of the first occurrence of c in s from index `from` on, counted
// from 1 at `from`; 0 when there is none. The readers below follow the
// positions of the file's grammar.
size_t Pos(char c, const String& s, size_t from = 0) {
    const size_t at = s.find(c, from);
    return at == String::npos ? 0 : at - from + 1;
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

// A row index beyond the limit is an integer, so the message says what is
// wrong with it; it is a conversion error all the same, as for any malformed
// token.
Integer RowIndexOf(const String& text) {
    const Integer row = StrToInt(text);
    if (row > MaxRowIndex) throw EConvertError(Format("'%s' is not a valid row index (0 to %d)", {text, MaxRowIndex}));
    return row;
}

// Where a value that does not convert was read: the message alone does not
// tell the user which line of which file to mend.
String SettingLocation(const String& file, const String& section, const String& key) {
    return "Settings file " + file + ", section [" + section + "], key " + key;
}

}  // namespace

// ---------------------------------------------------------------------------
// TValueData

void TValueData::SaveColors() {
    CheckMainThread("TValueData::SaveColors");
    TIniFile ini(FileToWrite(FSettingsFile));
    // "%d %d %d %d %d %d %d" of the seven colours in slot order.
    String colors;
    for (TColor TValueData::*slot : PaletteSlots) colors += (colors.empty() ? "" : " ") + Format("%d", {this->*slot});
    ini.WriteString(FIniSection, "Colors", colors);
    ini.UpdateFile();
}

void TValueData::RestoreColors() {
    CheckMainThread("TValueData::RestoreColors");
    TIniFile ini(FileToRead(FSettingsFile));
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
    CheckMainThread("TValueData::SaveOptions");
    TIniFile ini(FileToWrite(FSettingsFile));
    for (Integer index = 1; index <= CountItems(); ++index) {
        const TValueItem item = GetItem(IndexToID(index));
        const String& fmt = item.DisplayFormat;
        const TValueOptions o = item.Options;
        const String bits = Format("%d%d%d%d%d%d%d%d", {int(o.Contains(voBar)), int(o.Contains(voBarGrid)),
                                                        int(o.Contains(voBarAvg)), int(o.Contains(voHistory)),
                                                        int(o.Contains(voHistoryGrid)), int(o.Contains(voHistoryAvg)),
                                                        int(o.Contains(voHistoryLeft)), int(o.Contains(voMinMax))});
        ini.WriteString(FIniSection, OptionsKey(item.ID),
                        Trim(Format(fmt, {item.Minimum})) + " " + Trim(Format(fmt, {item.Maximum})) + " " +
                            Trim(Format(fmt, {item.Step})) + " " + bits);
    }
    ini.UpdateFile();
}

void TValueData::RestoreOptions() {
    CheckMainThread("TValueData::RestoreOptions");
    const String file = FileToRead(FSettingsFile);
    TIniFile ini(file);
    for (Integer index = 1; index <= CountItems(); ++index) {
        const Integer ID = IndexToID(index);
        const String key = OptionsKey(ID);
        // An item without a key (the first run, before there is a file)
        // keeps its bounds and options rather than losing them to zeros.
        if (!ini.ValueExists(FIniSection, key)) continue;
        String value = ini.ReadString(FIniSection, key, "");
        for (char& c : value)
            if (c == '.' || c == ',') c = FormatSettings.DecimalSeparator;
        TValueItem item = GetItem(ID);
        item.Options.Clear();
        try {
            item.Minimum = TakeBound(value);
            item.Maximum = TakeBound(value);
            item.Step = TakeBound(value);
        } catch (EConvertError& e) {
            e.SetContext(SettingLocation(file, FIniSection, key));
            throw;
        }
        value = Trim(value);
        for (size_t k = 0; k < 8 && k < value.size(); ++k)
            if (value[k] == '1') item.Options.Include(static_cast<TValueOption>(k));
        SetItem(ID, item);
    }
}

// ---------------------------------------------------------------------------
// TCorvane

void TCorvane::SaveItems() {
    CheckMainThread("TCorvane::SaveItems");
    String text;
    for (Integer r = 0; r < RowCount(); ++r) {
        TValueRow* row = Rows(r);
        // Appended token by token: formatting the whole text again for each
        // cell ("%s %d.%d") would copy it once per cell.
        for (Integer c = 0; c < row->CellCount(); ++c) text += Format(" %d.%d", {r, row->Cells(c)->ID()});
    }
    TIniFile ini(FileToWrite(FSettingsFile));
    ini.WriteString(FIniSection, "Items", Trim(text));
    ini.UpdateFile();
}

void TCorvane::RestoreItems() {
    CheckMainThread("TCorvane::RestoreItems");
    const String file = FileToRead(FSettingsFile);
    String value;
    {
        TIniFile ini(file);
        value = ini.ReadString(FIniSection, "Items", "") + " ";
    }
    // Laid out and repainted once, when every cell is in, also when a token
    // ends the restore early.
    TLayoutBatch batch(this);
    // The text read so far is skipped, not erased: erasing each token from
    // the front of a value of thousands of them would copy the rest every
    // time. Positions are counted within the remaining text, from 1.
    size_t at = 0;
    size_t p = Pos(' ', value, at);
    try {
        while (p > 1) {
            const size_t d = Pos('.', value, at);
            const String rowText = d > 0 ? value.substr(at, d - 1) : String();
            const String idText = d > 0 && p > d ? value.substr(at + d, p - d - 1) : String();
            const Integer row = RowIndexOf(rowText);
            const Integer ID = StrToInt(idText);
            AddStoredCell(row, ID);
            at += p;
            p = Pos(' ', value, at);
        }
    } catch (EConvertError& e) {
        e.SetContext(SettingLocation(file, FIniSection, "Items"));
        throw;
    }
}

}  // namespace untCorvane
