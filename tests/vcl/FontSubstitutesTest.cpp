// The faces that stand in for the Windows fonts forms are designed with.
#include <gtest/gtest.h>
#include <QFont>
#include <QFontInfo>

#include <string>
#include <utility>
#include <vector>

#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/internal/FontSubstitutes.h"

using namespace vcl;

namespace {

struct SubstituteCase {
    const char* name;
    const char* face;  // "" : none
};

const SubstituteCase kSubstituteCases[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"ms sans serif", "Liberation Sans"},
    {"COURIER NEW", "Liberation Mono"},
    {"Verdana", ""},
    {"MS Sans", ""},
    {"", ""},
};

TEST(FontSubstitutes, TheTableNamesAMetricCompatibleFaceWithoutRegardToCase) {
    for (const SubstituteCase& c : kSubstituteCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubstituteFontName(c.name), c.face);
    }
}

// The platform's font matching uses the table: each name resolves to its
// stand-in, so the face drawn is the one the form's metrics were made for.
TEST(FontSubstitutes, ThePlatformDrawsEachNameInItsStandIn) {
    for (const SubstituteCase& c : kSubstituteCases) {
        if (*c.face == '\0') continue;
        SCOPED_TRACE(c.name);
        TFont font;
        font.SetName(c.name);
        EXPECT_EQ(QFontInfo(font.ToQFont()).family().toStdString(), c.face);
    }
}

// "MS Sans Serif" 8 points has Arial's widths, as on the desktop the forms
// were designed on, and its own line of 13 pixels (ascent 11, descent 2)
// where its stand-in's is 12; its glyphs are drawn where the stand-in draws
// them, inside that line. Tahoma and Segoe UI measure as Arial.
TEST(FontSubstitutes, TheFormFontMeasuresAsItsOwnLineAndArialsWidths) {
    auto drawn = [](const char* name) {
        TBitmap bitmap;
        bitmap.SetWidth(80);
        bitmap.SetHeight(20);
        TCanvas& canvas = bitmap.Canvas();
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, 80, 20));
        canvas.Font().SetHeight(-11);
        canvas.Font().SetName(name);
        canvas.Font().SetColor(clBlack);
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(2, 2, "Create data, gyp");
        std::vector<TColor> pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x) pixels.push_back(canvas.Pixel(x, y));
        return std::make_pair(canvas.TextExtent("Create data"), pixels);
    };
    const auto arial = drawn("Arial");
    EXPECT_EQ(arial.first.cy, 12);
    struct Case {
        const char* name;
        int height;
    } cases[] = {{"MS Sans Serif", 13}, {"ms sans serif", 13}, {"Tahoma", 12}, {"Segoe UI", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto font = drawn(c.name);
        EXPECT_EQ(font.first.cx, arial.first.cx);
        EXPECT_EQ(font.first.cy, c.height);
        EXPECT_TRUE(font.second == arial.second) << "drawn elsewhere than its stand-in draws it";
    }
    // At other sizes the stand-in's own line serves.
    TBitmap bitmap;
    bitmap.Canvas().Font().SetName("MS Sans Serif");
    bitmap.Canvas().Font().SetHeight(-13);
    TBitmap other;
    other.Canvas().Font().SetName("Arial");
    other.Canvas().Font().SetHeight(-13);
    EXPECT_EQ(bitmap.Canvas().TextHeight("0"), other.Canvas().TextHeight("0"));
}

}  // namespace
