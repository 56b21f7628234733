// The component unit's published classes keep the form writer's promises,
// as the vcl layer's do (tests/vcl/StdCtrlsTest.cpp): every class in the
// registry of a program that uses the unit, once the unit has registered its
// components as the design environment has it do.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "components/untCorvane.h"
#include "tests/support/PublishedDefaults.h"

namespace corvane_test {
namespace {

TEST(ComponentsPublished, DeclaredDefaultsAreTheValuesOfANewObject) {
    untCorvane::Register();
    const std::vector<const vcl::TComponentClass*> registered = vcl::RegisteredClasses();
    for (const char* name : {"TCorvane", "TValueData", "TButton", "TColorDialog"})
        EXPECT_TRUE(std::any_of(registered.begin(), registered.end(),
                                [name](const vcl::TComponentClass* c) { return vcl::ClassNameOf(c) == name; }))
            << name << " is not in the registry";
    // The area's cells publish properties of their own too, though only the
    // area creates them. (Its rows are panels that publish nothing new.)
    std::vector<const vcl::TComponentClass*> classes = registered;
    classes.push_back(vcl::ClassOf<untCorvane::TValueCell>());
    for (const vcl::TComponentClass* cls : classes) {
        // Two start away from the default they declare, as the VCL's own
        // classes sometimes do, so a form stores the value for each: the
        // area keeps the panel's declared bevel and starts without one, the
        // cell keeps the declared border width 0 and starts with 4.
        if (cls == vcl::ClassOf<untCorvane::TCorvane>())
            ExpectDeclaredDefaultsHold(cls, {"BevelOuter"});
        else if (cls == vcl::ClassOf<untCorvane::TValueCell>())
            ExpectDeclaredDefaultsHold(cls, {"BorderWidth"});
        else
            ExpectDeclaredDefaultsHold(cls);
    }
}

}  // namespace
}  // namespace corvane_test
