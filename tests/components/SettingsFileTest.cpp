/*
 * Checks what TValueData and TCorvane read from and write to the settings file. A test typically
 * writes a small ini text, calls RestoreOptions, RestoreColors or RestoreItems, and compares the
 * resulting objects; the saving tests then call the matching Save method and compare the file's
 * text exactly. The fixture supplies the file path, the reading and writing, and a view of an area
 * as rows of item IDs. The tests share one file path and the global decimal separator, so the
 * fixture has to put the separator back after each of them.
 */
#include <gtest/gtest.h>
#include <QImage>

#include "tests/components/AreaFixture.h"
#include "vcl/core/SysUtils.h"

namespace corvane_test {
namespace {

// Compared as a whole with a newly created file, so its sections and keys must stand in the order
// in which SaveOptions, SaveColors and the two SaveItems calls write them.
const char* const WorkedExample = WorkedSettingsFile;

// A settings file next to the test executable, the decimal separator set
// to the point, and the file removed again afterwards.
class SettingsFile : public AreaFixture {
protected:
    // FormatSettings is global, so its separator is kept for TearDown before it is changed.
    // Without a fixed point, the expected texts such as "20.0" would depend on the machine's
    // locale.
    void SetUp() override {
        AreaFixture::SetUp();
        savedSeparator = FormatSettings.DecimalSeparator;
        FormatSettings.DecimalSeparator = '.';
    }
    // Runs after a failed assertion too, so a test that switched to a comma cannot pass it on to
    // the next one.
    void TearDown() override {
        FormatSettings.DecimalSeparator = savedSeparator;
        AreaFixture::TearDown();
    }
    // The save and restore methods take no path, so the tests must use the very place those
    // methods look in. The error contexts checked below contain this same path.
    static std::string Path() { return ChangeFileExt(ExecutablePath(), ".ini"); }
    static void Write(const std::string& text) { WriteFile(Path(), text); }
    static std::string Contents() { return ReadFile(Path()); }

    // Restores nothing by itself: the test decides when RestoreItems runs. A null data gives an
    // unbound area.
    TCorvane* AreaWithSection(TValueData* data, const char* section) {
        TCorvane* area = MakeArea(data);
        area->SetIniSection(section);
        return area;
    }

    // One inner list per row, holding its cells' IDs from left to right. A row without cells stays
    // as an empty list, so {{}, {}, {1}} differs from {{1}}.
    static std::vector<std::vector<int>> Layout(TCorvane* area) {
        std::vector<std::vector<int>> rows;
        for (int r = 0; r < area->RowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < area->Rows(r)->CellCount(); ++c) rows.back().push_back(area->Rows(r)->Cells(c)->ID());
        }
        return rows;
    }

    char savedSeparator = '.';
};

TEST_F(SettingsFile, TheWorkedExampleReadsBackAndIsWrittenAgainByteForByte) {
    // The same text with either line ending must give the same objects.
    for (bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CRLF" : "LF");
        Write(crlf ? WithCrLf(WorkedExample) : WorkedExample);
        auto* data = MakeData();
        // These two colors start as black because the example stores the very values a new object
        // has. Otherwise the checks on them below would pass even if RestoreColors read nothing.
        data->FBarLeftColor = clBlack;
        data->FHistoryAvgColor = clBlack;
        data->RestoreOptions();
        data->RestoreColors();
        TCorvane* area1 = AreaWithSection(data, "Area1");
        TCorvane* area2 = AreaWithSection(data, "Area2");
        area1->RestoreItems();
        area2->RestoreItems();

        const TValueItem first = data->GetItem(1);
        EXPECT_EQ(first.Minimum, 0.0);
        EXPECT_EQ(first.Maximum, 100.0);
        EXPECT_EQ(first.Step, 10.0);
        EXPECT_EQ(first.Options,
                  (TValueOptions{voBar, voBarGrid, voBarAvg, voHistory, voHistoryGrid, voHistoryAvg, voMinMax}));
        const TValueItem second = data->GetItem(2);
        EXPECT_EQ(second.Minimum, 20.0);
        EXPECT_EQ(second.Maximum, 100.0);
        EXPECT_EQ(second.Step, 12.5);
        EXPECT_EQ(second.Options,
                  (TValueOptions{voBar, voHistory, voHistoryGrid, voHistoryAvg, voHistoryLeft, voMinMax}));
        EXPECT_EQ(data->FBarLeftColor, 0x00FFFF);
        EXPECT_EQ(data->FBarRightColor, 0xFFFF00);
        EXPECT_EQ(data->FBarGridColor, clBtnFace);
        EXPECT_EQ(data->FBarAvgColor, 0x808080);
        EXPECT_EQ(data->FHistoryGraphColor, 0x0000FF);
        EXPECT_EQ(data->FHistoryGridColor, 0x808080);
        EXPECT_EQ(data->FHistoryAvgColor, 0xFF0000);
        // Area2's -1 is stored as such in the example and has to survive as a cell, or the byte
        // comparison below would lose a token.
        EXPECT_EQ(Layout(area1), (std::vector<std::vector<int>>{{1, 2}, {1}}));
        EXPECT_EQ(Layout(area2), (std::vector<std::vector<int>>{{2, -1}}));

        // Saved over the same file in the host's order, every line comes
        // out the same (a file that does not change keeps its line
        // endings); saved into a new file, it is the example with LF.
        const std::string before = Contents();
        for (bool fresh : {false, true}) {
            SCOPED_TRACE(fresh ? "new file" : "same file");
            // The removal must wait for the second pass. Done first, it would leave a file with LF
            // endings, and the CRLF run could no longer match the text kept in before.
            if (fresh) RemoveOwnSettingsFile();
            data->SaveOptions();
            data->SaveColors();
            area1->SaveItems();
            area2->SaveItems();
            EXPECT_EQ(Contents(), fresh ? std::string(WorkedExample) : before);
        }
        delete area1;
        delete area2;
        delete data;
    }
}

TEST_F(SettingsFile, BoundsFollowTheLocaleAndReadBackUnderEither) {
    auto* data = MakeData();
    TValueItem second = data->GetItem(2);
    second.Minimum = 20.0;
    second.Maximum = 100.0;
    second.Step = 12.5;
    data->SetItem(2, second);
    // Set only after the fixture chose the point; both the saving and the two restores below run
    // under the comma.
    FormatSettings.DecimalSeparator = ',';
    data->SaveOptions();
    EXPECT_NE(Contents().find("Options2=20,0 100,0 12,5 11111101\n"), std::string::npos) << Contents();
    // A comma and a point are both read while the separator is a comma, so a file written under
    // one locale still loads under another.
    for (const char* line : {"Options2=20,0 100,0 12,5 11111101", "Options2=20.0 100.0 12.5 11111101"}) {
        SCOPED_TRACE(line);
        Write(std::string("[ValueData]\n") + line + "\n");
        data->AddItem(2, "Second", "", "%2.1f");
        data->RestoreOptions();
        EXPECT_EQ(data->GetItem(2).Minimum, 20.0);
        EXPECT_EQ(data->GetItem(2).Maximum, 100.0);
        EXPECT_EQ(data->GetItem(2).Step, 12.5);
    }
}

TEST_F(SettingsFile, TheDefaultItemIsSavedWithItsOptionDigits) {
    auto* data = MakeData();
    data->SaveOptions();
    // Each item is written with its own number of decimals: item 1 with none, item 2 with one.
    EXPECT_EQ(Contents(), "[ValueData]\nOptions1=0 200 25 11111101\nOptions2=0.0 200.0 25.0 11111101\n");
}

TEST_F(SettingsFile, BoundsKeepOnlyThePrecisionOfTheDisplayFormat) {
    auto* data = MakeData();
    TValueItem first = data->GetItem(1);
    first.Step = 12.5;
    data->SetItem(1, first);
    data->SaveOptions();
    data->RestoreOptions();
    // Item 1 is stored without decimals, so 12.5 goes into the file as 13 and comes back as 13.
    // Saving and restoring is therefore not neutral for a bound finer than its format.
    EXPECT_EQ(data->GetItem(1).Step, 13.0);
}

TEST_F(SettingsFile, ItemsWithoutAKeyKeepTheirSettings) {
    // The first run: no file at all, and a file that knows only item 2.
    auto* data = MakeData();
    // A missing file is no error, and the item keeps the bounds and options it was made with.
    data->RestoreOptions();
    EXPECT_EQ(data->GetItem(1).Maximum, 200.0);
    EXPECT_EQ(data->GetItem(1).Options.ToBits(), 191);
    Write("[ValueData]\nOptions2=1.0 2.0 0.5 10000000\n");
    data->RestoreOptions();
    EXPECT_EQ(data->GetItem(1).Maximum, 200.0);
    EXPECT_EQ(data->GetItem(1).Step, 25.0);
    EXPECT_EQ(data->GetItem(2).Maximum, 2.0);
    // Only the leftmost digit is 1, and that digit stands for voBar.
    EXPECT_EQ(data->GetItem(2).Options, TValueOptions{voBar});
}

TEST_F(SettingsFile, OptionsValuesAreReadWithTheirQuirks) {
    struct Case {
        const char* value;
        double min, max, step;
        // The leftmost digit is bit 0. In 11111101 bits 0 to 5 and bit 7 are set, which makes 63 +
        // 128 = 191; in 0201 only the last digit counts, bit 3, which makes 8.
        unsigned bits;
    };
    // A blank ends each of the three bounds and the rest is the options. In "0 100 10" no blank
    // follows the last number, so the step is 0 and "10" sets bit 0. Quotes keep a leading blank
    // that is otherwise trimmed: quoted, " 6 7 1" starts with an empty minimum, while unquoted its
    // 6 is the minimum.
    const Case cases[] = {
        {"0 100 10 11111101", 0, 100, 10, 191},
        {"", 0, 0, 0, 0},                      // a key that is present but empty
        {"0 100 10", 0, 100, 0, 1},            // no blank after the step: its digits are the options
        {"5 6 7 1", 5, 6, 7, 1},               // fewer option digits
        {"5 6 7 111111111111", 5, 6, 7, 255},  // more than eight
        {"1,5 2.5 0.5 00000000", 1.5, 2.5, 0.5, 0},
        {"\" 6 7 1\"", 0, 6, 7, 1},          // a blank first: an empty field counts as 0
        {" 6 7 1 ", 6, 7, 0, 1},             // blanks around a value are not part of it
        {"-3 -1 0.5 0201", -3, -1, 0.5, 8},  // only a "1" sets an option
    };
    // One object serves all cases, so the empty value also shows that a present key overwrites: it
    // turns the 191 of the case before into 0.
    auto* data = MakeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Write(std::string("[ValueData]\nOptions1=") + c.value + "\n");
        data->RestoreOptions();
        const TValueItem item = data->GetItem(1);
        EXPECT_EQ(item.Minimum, c.min);
        EXPECT_EQ(item.Maximum, c.max);
        EXPECT_EQ(item.Step, c.step);
        EXPECT_EQ(item.Options.ToBits(), c.bits);
    }
}

TEST_F(SettingsFile, AMalformedBoundStopsRestoringAtThatItem) {
    auto* data = MakeData();
    data->AddItem(3, "Third", "", "%3.0f");
    // Item 2 has two good bounds before the bad one. Its maximum must still be 200 afterwards, not
    // 100, so an item may change only once its whole value has been read.
    Write("[ValueData]\nOptions1=1 2 3 00000001\nOptions2=0 100 x 11111101\nOptions3=7 8 9 00000001\n");
    try {
        data->RestoreOptions();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
        EXPECT_EQ(e.Context(), "Settings file " + Path() + ", section [ValueData], key Options2")
            << "the error says where to mend the file";
    }
    EXPECT_EQ(data->GetItem(1).Maximum, 2.0) << "items before the bad one are restored";
    EXPECT_EQ(data->GetItem(2).Maximum, 200.0) << "the bad item keeps its settings";
    EXPECT_EQ(data->GetItem(3).Maximum, 200.0) << "items after it are not read";
}

TEST_F(SettingsFile, NegativeIdsHaveTheirOwnKey) {
    auto* data = MakeData();
    data->AddItem(-3, "", "", "%3.0f");
    data->SaveOptions();
    // The ID goes into the key with its sign. The width in %3.0f adds no padding, since extra
    // blanks would shift the fields when the line is read back.
    EXPECT_NE(Contents().find("\nOptions-3=0 200 25 11111101\n"), std::string::npos);
}

TEST_F(SettingsFile, ColorsReadUntilTheFirstValueThatIsNotANumber) {
    struct Case {
        const char* line;
        std::vector<TColor> expected;
    };
    // The colors of a new TValueData in stored order; a position that is not read must still hold
    // its own.
    const TColor d1 = 0x00FFFF, d2 = 0xFFFF00, d3 = clBtnFace, d4 = 0x808080, d5 = 0x0000FF, d6 = 0x808080,
                 d7 = 0xFF0000;
    // Reading stops at the first token that is empty or no integer, even if good ones follow: "1 x
    // 3" changes only the first color. The quoted value begins with a blank, so its first token is
    // already empty. 99999999999 does not fit an integer and stops reading too, and numbers after
    // the seventh are ignored.
    const Case cases[] = {
        {"Colors=1 2", {1, 2, d3, d4, d5, d6, d7}},
        {"Colors=", {d1, d2, d3, d4, d5, d6, d7}},
        {"", {d1, d2, d3, d4, d5, d6, d7}},
        {"Colors=\" 1 2\"", {d1, d2, d3, d4, d5, d6, d7}},
        {"Colors = 1 2 ", {1, 2, d3, d4, d5, d6, d7}},
        {"Colors=1 x 3", {1, d2, d3, d4, d5, d6, d7}},
        {"Colors=1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7}},
        {"Colors=-1 99999999999", {-1, d2, d3, d4, d5, d6, d7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(std::string("[ValueData]\n") + c.line + "\n");
        // A new object for each case, so colors read by one case cannot pass for the defaults of
        // the next.
        TValueData data(nullptr);
        // Unlike a bad bound or a bad layout token, a bad color raises nothing.
        EXPECT_NO_THROW(data.RestoreColors());
        const std::vector<TColor> got{data.FBarLeftColor,   data.FBarRightColor,     data.FBarGridColor,
                                      data.FBarAvgColor,    data.FHistoryGraphColor, data.FHistoryGridColor,
                                      data.FHistoryAvgColor};
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SettingsFile, ItemsValuesRestoreUntilTheFirstEmptyToken) {
    struct Case {
        const char* value;
        std::vector<std::vector<int>> layout;
        const char* savedAgain;
    };
    // A token is row.ID. Two blanks in a row make an empty token, which ends the reading, so 0.2
    // is lost on saving. Item 5 is not registered and becomes -1, a negative row is skipped, and
    // 2.1 creates the empty rows 0 and 1, which leave no trace in the saved value.
    const Case cases[] = {
        {"0.1  0.2", {{1}}, "0.1"},
        {"0.5", {{-1}}, "0.-1"},
        {"-1.5", {}, ""},
        {"2.1", {{}, {}, {1}}, "2.1"},
        {"\" 0.1\"", {}, ""},
        {" 0.1 ", {{1}}, " 0.1 "},  // blanks around it are not part of the value, which saves unchanged
        {"", {}, ""},
        {"0.1 0.2 ", {{1, 2}}, "0.1 0.2 "},
    };
    auto* data = MakeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Write(std::string("[Area1]\nItems=") + c.value + "\n");
        // Each case needs a new area, because RestoreItems adds to the cells already there.
        TCorvane* area = AreaWithSection(data, "Area1");
        area->RestoreItems();
        EXPECT_EQ(Layout(area), c.layout);
        area->SaveItems();
        EXPECT_EQ(Contents(), std::string("[Area1]\nItems=") + c.savedAgain + "\n");
        delete area;
    }
}

TEST_F(SettingsFile, RestoringTwiceAddsEveryCellTwice) {
    Write("[Area1]\nItems=0.1 1.2\n");
    TCorvane* area = AreaWithSection(MakeData(), "Area1");
    area->RestoreItems();
    area->RestoreItems();
    // The second restore appends to the existing rows instead of clearing them first.
    EXPECT_EQ(Layout(area), (std::vector<std::vector<int>>{{1, 1}, {2, 2}}));
}

TEST_F(SettingsFile, MalformedTokensRaiseAfterTheCellsBeforeThem) {
    struct Case {
        const char* value;
        const char* message;
    };
    // The token is split at its first dot, so 0.1.2 gives the ID "1.2", and 12, having no dot,
    // leaves an empty string to convert. 2147483647 is a valid integer but beyond the last row,
    // 999; without that limit a single token could ask for all the rows before it.
    const Case cases[] = {
        {"0.1 1.x", "'x' is not a valid integer value"},
        {"0.1 0.1.2", "'1.2' is not a valid integer value"},
        {"0.1 12", "'' is not a valid integer value"},
        {"0.1 a.1", "'a' is not a valid integer value"},
        {"0.1 2147483647.1", "'2147483647' is not a valid row index (0 to 999)"},
        {"0.1 1000.1", "'1000' is not a valid row index (0 to 999)"},
        {"0.1 99999999999.1", "'99999999999' is not a valid integer value"},
    };
    auto* data = MakeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Write(std::string("[Area1]\nItems=") + c.value + "\n");
        TCorvane* area = AreaWithSection(data, "Area1");
        try {
            area->RestoreItems();
            // Not FAIL(), which would return from the test and skip the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.Context(), "Settings file " + Path() + ", section [Area1], key Items");
        }
        // Just the first cell, and no empty row 1 after "1.x": a token is checked completely
        // before it creates a row.
        EXPECT_EQ(Layout(area), (std::vector<std::vector<int>>{{1}}));
        delete area;
    }
}

TEST_F(SettingsFile, AnAreaWhoseDataWasFreedSavesItsRealLayout) {
    auto* data = MakeData();
    TCorvane* area = AreaWithSection(data, "Area1");
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    // Item 99 is not registered, so this cell is -1 already while the data component exists. The
    // other two must keep their IDs after it is freed.
    area->AddCellAt(1, 99);
    delete data;
    area->SaveItems();
    EXPECT_EQ(Contents(), "[Area1]\nItems=0.1 0.2 1.-1\n");
}

// An area restored before there is a data component keeps the stored
// layout, IDs and all, drawn as background until it is bound; so saving it
// writes back what it read instead of wiping the layout.
TEST_F(SettingsFile, RestoringWithoutADataComponentKeepsTheStoredLayout) {
    Write("[Area1]\nItems=0.1 0.2 1.-1 3.7 -1.2\n");
    TCorvane* area = AreaWithSection(nullptr, "Area1");
    area->RestoreItems();
    // Without data an unknown ID such as 7 is kept, where a bound area would turn it into -1. Row
    // 2 exists only because 3.7 needs row 3, and -1.2 is dropped for its negative row.
    EXPECT_EQ(Layout(area), (std::vector<std::vector<int>>{{1, 2}, {-1}, {}, {7}}));
    TValueCell* first = area->Rows(0)->Cells(0);
    EXPECT_EQ(first->Hint(), "") << "no data component, no item to take a hint from";
    first->Paint();
    const QImage& surface = first->Surface();
    ASSERT_FALSE(surface.isNull());
    const QRgb background = ColorToPixel(first->Color());
    // Every fifth pixel in both directions is enough to notice a bar, a graph or text.
    for (int y = 0; y < surface.height(); y += 5)
        for (int x = 0; x < surface.width(); x += 5) ASSERT_EQ(surface.pixel(x, y), background) << x << "," << y;

    area->SaveItems();
    EXPECT_EQ(Contents(), "[Area1]\nItems=0.1 0.2 1.-1 3.7\n");

    // Bound later, the cells show their items; the one whose item is not
    // registered stays what it was.
    auto* data = MakeData();
    area->SetData(data);
    // Binding must not turn the unregistered 7 into -1, or the next save would overwrite the
    // stored ID.
    EXPECT_EQ(Layout(area), (std::vector<std::vector<int>>{{1, 2}, {-1}, {}, {7}}));
    area->SaveItems();
    EXPECT_EQ(Contents(), "[Area1]\nItems=0.1 0.2 1.-1 3.7\n");
}

// The rules of the value hold without a data component as with one.
TEST_F(SettingsFile, AnUnboundAreaRefusesWhatABoundOneRefuses) {
    struct Case {
        const char* value;
        std::vector<std::vector<int>> layout;
        const char* message;
    };
    // A null message means that the restore must end quietly. Item 4 is not registered anywhere
    // here, yet its cell keeps the ID because no data component is there to reject it.
    const Case cases[] = {
        {"0.4 1.x", {{4}}, "'x' is not a valid integer value"},
        {"0.4 1000.1", {{4}}, "'1000' is not a valid row index (0 to 999)"},
        {"0.4  0.5", {{4}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Write(std::string("[Area1]\nItems=") + c.value + "\n");
        TCorvane* area = AreaWithSection(nullptr, "Area1");
        if (c.message) {
            try {
                area->RestoreItems();
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        } else {
            area->RestoreItems();
        }
        EXPECT_EQ(Layout(area), c.layout);
        delete area;
    }
}

TEST_F(SettingsFile, OtherSectionsAndKeysStayAsTheyWere) {
    Write("; kept\n[Other]\nKey=Value\n[ValueData]\nOptions9=1 2 3 00000000\nColors=1\n");
    auto* data = MakeData();
    data->SaveColors();
    // The old Colors=1 was never restored, so the seven colors of a new object replace it. They
    // are written as signed decimals: 0x00FFFF is 65535, and clBtnFace, with its top bit set,
    // comes out negative. Options9 belongs to no registered item and still stays.
    EXPECT_EQ(Contents(),
              "; kept\n[Other]\nKey=Value\n[ValueData]\nOptions9=1 2 3 00000000\n"
              "Colors=65535 16776960 -2147483633 8421504 255 8421504 16711680\n");
}

}  // namespace
}  // namespace corvane_test
