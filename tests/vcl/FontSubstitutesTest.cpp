// The faces that stand in for the Windows fonts forms are designed with.
#include <gtest/gtest.h>
#include <QFont>
#include <QFontInfo>

#include <string>

#include "vcl/FontSubstitutes.h"
#include "vcl/Graphics.h"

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

// "MS Sans Serif" 8 points measures as Arial does, as on the desktop the
// forms were designed on.
TEST(FontSubstitutes, TheFormFontMeasuresAsArial) {
    TBitmap bitmap;
    bitmap.SetWidth(10);
    bitmap.SetHeight(10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetHeight(-11);
    canvas.Font().SetName("Arial");
    const TSize arial = canvas.TextExtent("Create data");
    for (const char* name : {"MS Sans Serif", "Tahoma", "Segoe UI"}) {
        SCOPED_TRACE(name);
        canvas.Font().SetName(name);
        const TSize size = canvas.TextExtent("Create data");
        EXPECT_EQ(size.cx, arial.cx);
        EXPECT_EQ(size.cy, arial.cy);
    }
}

}  // namespace
