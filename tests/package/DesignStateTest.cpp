// A component created from the palette on a design form is in design
// state from its constructor on: an area shows no caption of its own and
// has no context menu, while the same class at run time has both.
#include <gtest/gtest.h>

#include <QVariant>

#include "tests/package/PackageTestSupport.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/forms/Forms.h"
#include "vcl/streaming/FormReader.h"
#include "vcl/streaming/FormWriter.h"

using namespace package_test;

namespace {

class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        FPackage = vcl::LoadPackage(PackagePath);
        vcl::RegisterPackage(FPackage);
    }
    void TearDown() override { vcl::UnloadPackage(FPackage); }

    vcl::TPackage* FPackage = nullptr;
};

}  // namespace

TEST_F(InstalledPackage, AreaDroppedInDesignStateHasNoCaptionAndNoMenu) {
    const vcl::TComponentClass* area = vcl::FindPaletteClass("TCorvane");
    ASSERT_NE(area, nullptr);
    struct Case {
        bool Designing;
        const char* Caption;
        bool Menu;
    } const cases[] = {{true, "", false}, {false, "Right click to add a row", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Designing ? "design time" : "run time");
        vcl::TPanel form(nullptr);
        form.SetDesigning(c.Designing);
        auto* control = dynamic_cast<vcl::TControl*>(area->Create(&form));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ComponentState().Contains(vcl::csDesigning), c.Designing);
        EXPECT_EQ(control->Caption(), c.Caption);
        EXPECT_EQ(control->PopupMenu() != nullptr, c.Menu);
        EXPECT_EQ(control->property("BevelOuter").toInt(), int(vcl::bvNone));
        EXPECT_EQ(control->Owner(), &form);
    }
}

// What vclpkg drop stores is a form description the designer reads back
// into the same design form.
TEST_F(InstalledPackage, DroppedFormReadsBackIntoADesignForm) {
    const ProcessRun run = Vclpkg({"drop", QString::fromStdString(PackagePath), "TCorvane"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    auto* form = new vcl::TForm(nullptr);
    form->SetDesigning(true);
    vcl::ReadComponentText(form, run.Out);
    auto* area = dynamic_cast<vcl::TControl*>(form->FindComponent("Corvane1"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->ClassName(), "TCorvane");
    EXPECT_TRUE(area->ComponentState().Contains(vcl::csDesigning));
    EXPECT_EQ(area->Caption(), "");
    EXPECT_EQ(area->PopupMenu(), nullptr);
    EXPECT_EQ(area->Left(), 8);
    EXPECT_EQ(area->property("BevelOuter").toInt(), int(vcl::bvNone));
    EXPECT_EQ(vcl::WriteComponentText(form), run.Out);
    delete form;
}
