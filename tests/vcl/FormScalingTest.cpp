// Forms read from a description scale as the VCL's scaled forms do when the
// desktop's font resolution is above the one they were designed at. The
// suite runs at 96 dpi, where nothing may change, and once more at 144 dpi
// (see tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <QFontMetrics>

#include <memory>
#include <string>

#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/forms/Forms.h"
#include "vcl/streaming/FormReader.h"

using namespace vcl;

namespace {

// Two buttons that touch, one with a font of its own, a label, a panel
// aligned to the bottom and a group box with a check box in it.
std::string Description(bool withTextHeight, bool scaled = true) {
    return std::string(
               "object ScaledForm: TForm\n"
               "  ClientHeight = 120\n"
               "  ClientWidth = 200\n"
               "  Constraints.MinWidth = 150\n"
               "  Font.Height = -11\n"
               "  Font.Name = 'MS Sans Serif'\n"
               "  PixelsPerInch = 96\n") +
           (withTextHeight ? "  TextHeight = 13\n" : "") + (scaled ? "" : "  Scaled = False\n") +
           "  object First: TButton\n"
           "    Left = 8\n    Top = 8\n    Width = 65\n    Height = 25\n    Caption = 'First'\n"
           "  end\n"
           "  object Second: TButton\n"
           "    Left = 73\n    Top = 8\n    Width = 65\n    Height = 25\n    Caption = 'Second'\n"
           "    ParentFont = False\n    Font.Height = -16\n    Font.Name = 'Arial'\n"
           "  end\n"
           "  object Caption1: TLabel\n"
           "    Left = 8\n    Top = 40\n    Width = 30\n    Height = 13\n    Caption = 'Label'\n"
           "  end\n"
           "  object Group: TGroupBox\n"
           "    Left = 100\n    Top = 36\n    Width = 90\n    Height = 45\n    Caption = 'Group'\n"
           "    object Box: TCheckBox\n"
           "      Left = 8\n      Top = 16\n      Width = 70\n      Height = 17\n      Caption = 'Box'\n"
           "    end\n"
           "  end\n"
           "  object Bottom: TPanel\n"
           "    Left = 0\n    Top = 90\n    Width = 200\n    Height = 30\n    Align = alBottom\n"
           "  end\n"
           "end\n";
}

// a * b / c rounded, a half away from zero.
int MulDiv(int a, int b, int c) { return a < 0 ? -((-a * b + c / 2) / c) : (a * b + c / 2) / c; }

template <typename T>
T* Find(TForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(name));
}

struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}

Bounds BoundsOf(const TControl* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

// Scaled by m / d as a control's edges are: each edge rounded on its own.
Bounds Scaled(Bounds b, int m, int d) {
    const int left = MulDiv(b.left, m, d), top = MulDiv(b.top, m, d);
    return {left, top, MulDiv(b.left + b.width, m, d) - left, MulDiv(b.top + b.height, m, d) - top};
}

TEST(FormScaling, AFormGrowsWithTheFontResolutionAndStaysAsDesignedAtItsOwn) {
    TForm form(nullptr);
    ReadComponentText(&form, Description(true));
    const int dpi = ScreenPixelsPerInch();
    auto* first = Find<TButton>(form, "First");
    auto* second = Find<TButton>(form, "Second");
    auto* group = Find<TGroupBox>(form, "Group");
    auto* box = Find<TCheckBox>(form, "Box");
    auto* bottom = Find<TPanel>(form, "Bottom");
    ASSERT_TRUE(first && second && group && box && bottom);
    if (dpi <= 96) {
        EXPECT_EQ(form.Font().Height(), -11);
        EXPECT_EQ(form.PixelsPerInch(), 96);
        EXPECT_EQ(form.TextHeight(), 13);
        EXPECT_EQ(form.ClientWidth(), 200);
        EXPECT_EQ(form.ClientHeight(), 120);
        EXPECT_EQ(BoundsOf(first), (Bounds{8, 8, 65, 25}));
        EXPECT_EQ(BoundsOf(second), (Bounds{73, 8, 65, 25}));
        EXPECT_EQ(second->Font().Height(), -16);
        EXPECT_EQ(BoundsOf(box), (Bounds{8, 16, 70, 17}));
        EXPECT_EQ(BoundsOf(bottom), (Bounds{0, 90, 200, 30}));
        return;
    }
    // The font by the ratio of the resolutions; the rest by the ratio of
    // the heights of "0".
    EXPECT_EQ(form.Font().Height(), -MulDiv(11, dpi, 96));
    EXPECT_EQ(form.PixelsPerInch(), dpi);
    const int m = QFontMetrics(form.Font().ToQFont()).height();
    const int d = 13;
    ASSERT_GT(m, d);
    EXPECT_EQ(form.TextHeight(), m);
    EXPECT_EQ(form.ClientWidth(), MulDiv(200, m, d));
    EXPECT_EQ(form.ClientHeight(), MulDiv(120, m, d));
    EXPECT_EQ(form.Constraints().MinWidth(), MulDiv(150, m, d));
    EXPECT_EQ(BoundsOf(first), Scaled({8, 8, 65, 25}, m, d));
    EXPECT_EQ(BoundsOf(second), Scaled({73, 8, 65, 25}, m, d));
    EXPECT_EQ(first->Left() + first->Width(), second->Left()) << "buttons that touched still touch";
    EXPECT_EQ(second->Font().Height(), MulDiv(-16, m, d)) << "a font of its own scales with the control";
    EXPECT_EQ(first->Font().Height(), form.Font().Height()) << "a parent's font follows the parent";
    EXPECT_EQ(BoundsOf(group), Scaled({100, 36, 90, 45}, m, d));
    EXPECT_EQ(BoundsOf(box), Scaled({8, 16, 70, 17}, m, d)) << "children of a group scale inside it";
    // The aligned panel keeps to the bottom of the grown client area.
    EXPECT_EQ(bottom->Height(), Scaled({0, 90, 200, 30}, m, d).height);
    EXPECT_EQ(bottom->Top() + bottom->Height(), form.ClientHeight());
    EXPECT_EQ(bottom->Width(), form.ClientWidth());
    // The label sized itself to its caption in the new font.
    auto* label = Find<TLabel>(form, "Caption1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Width(), QFontMetrics(label->Font().ToQFont()).horizontalAdvance("Label"));
}

// As in the VCL, a description without the text height it was designed
// with is taken as it is, and so is a form with Scaled off.
TEST(FormScaling, ADescriptionWithoutTextHeightOrWithScaledOffIsNotScaled) {
    for (const bool withTextHeight : {false, true}) {
        SCOPED_TRACE(withTextHeight ? "Scaled = False" : "no TextHeight");
        TForm form(nullptr);
        ReadComponentText(&form, Description(withTextHeight, !withTextHeight));
        EXPECT_EQ(form.Scaled(), !withTextHeight);
        EXPECT_EQ(form.Font().Height(), -11);
        EXPECT_EQ(form.ClientWidth(), 200);
        EXPECT_EQ(BoundsOf(Find<TButton>(form, "Second")), (Bounds{73, 8, 65, 25}));
    }
}

}  // namespace
