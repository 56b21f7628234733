/*
 * Reads the resource list once, looks entries up in it by type and name, then parses the version
 * entry's bytes and compares the fields.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vcl/packages/Packages.h"

namespace {

using namespace vcl;

// Returns the first match, or null if there is none. The pointer refers into the caller's vector,
// so it holds only while that vector lives unchanged.
const TResource* Find(const std::vector<TResource>& resources, const char* type, const char* name) {
    auto it = std::find_if(resources.begin(), resources.end(),
                           [&](const TResource& r) { return r.Type == type && r.Name == name; });
    return it == resources.end() ? nullptr : &*it;
}

// What the program file carries: both form descriptions and its version
// record, read from the file without running it.
TEST(DemoFile, CarriesItsFormsAndItsVersionRecord) {
    const std::vector<TResource> resources = ReadModuleResources(CORVANE_SHOW_PATH);
    EXPECT_NE(Find(resources, "FORM", "TFORM1"), nullptr);
    EXPECT_NE(Find(resources, "FORM", "TFRMVALUEOPTIONS"), nullptr);
    const TResource* version = Find(resources, "VERSION", "1");
    // ASSERT rather than EXPECT: it ends the test on null, before the next line dereferences the
    // pointer.
    ASSERT_NE(version, nullptr);
    const TVersionInfo info = ParseVersionInfo(version->Data);
    EXPECT_EQ(info.FileVersion.ToString(), "1.0.0.0");
    EXPECT_EQ(info.ProductVersion.ToString(), "1.0.0.0");
    EXPECT_EQ(info.Value("FileDescription"), "Corvane demo");
    EXPECT_EQ(info.Value("ProductName"), "Corvane");
}

}  // namespace
