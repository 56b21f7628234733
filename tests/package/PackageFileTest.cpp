// The package file as the design environment reads it, without running it:
// identity, requirements, contents, unit table, version record and form.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

#include "tests/package/PackageTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace package_test;
using vcl::String;

TEST(PackageFile, DescriptionIsSixteenBitCharactersEndingInZero) {
    std::vector<std::uint8_t> expected;
    for (char c : std::string("TCorvane 1.0")) {
        expected.push_back(static_cast<std::uint8_t>(c));
        expected.push_back(0);
    }
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(ResourceData(PackagePath, "RCDATA", "DESCRIPTION"), expected);
    EXPECT_EQ(vcl::ReadPackageFile(PackagePath).Description, "TCorvane 1.0");
}

TEST(PackageFile, IdentityRequirementsAndContents) {
    const vcl::TPackageFile pkg = vcl::ReadPackageFile(PackagePath);
    EXPECT_EQ(pkg.Name, "CorvanePkg");
    EXPECT_EQ(pkg.Info.Requires, std::vector<String>{"vcl40"});
    const std::vector<vcl::TContainedUnit> contains{
        {"CorvanePkg", vcl::ufMainUnit}, {"untCorvane", 0}, {"SysInit", vcl::ufImplicitUnit}};
    EXPECT_EQ(pkg.Info.Contains, contains);
    // Both a design-time and a run-time package.
    EXPECT_EQ(pkg.Info.Flags & vcl::pfModuleTypeMask, vcl::pfPackageModule);
    EXPECT_EQ(pkg.Info.Flags & (vcl::pfDesignOnly | vcl::pfRunOnly), 0u);
}

TEST(PackageFile, UnitTableEndsWithTheComponentUnit) {
    const std::vector<String> units = vcl::ReadPackageFile(PackagePath).Info.Units;
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units.back(), "untCorvane");
    for (const char* unit : {"System", "SysInit", "Classes", "CorvanePkg"}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(std::count(units.begin(), units.end(), String(unit)), 1);
    }
    // A unit comes after the units it builds on.
    auto at = [&units](const char* name) {
        return std::find(units.begin(), units.end(), String(name)) - units.begin();
    };
    EXPECT_LT(at("System"), at("SysUtils"));
    EXPECT_LT(at("SysUtils"), at("Classes"));
    EXPECT_LT(at("Classes"), at("Controls"));
    EXPECT_LT(at("Controls"), at("ExtCtrls"));
}

// The first bytes as any reader of the documented layout sees them.
TEST(PackageFile, PackageInformationStartsWithFlagsAndRequirements) {
    const auto data = ResourceData(PackagePath, "RCDATA", "PACKAGEINFO");
    ASSERT_GE(data.size(), 14u);
    EXPECT_EQ(U32(data, 0), 0x40000000u);
    EXPECT_EQ(U32(data, 4), 1u);
    EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 14), std::string("vcl40\0", 6));
    EXPECT_EQ(U32(data, 14), 3u);
    EXPECT_EQ(data.at(18), vcl::ufMainUnit);
}

TEST(PackageFile, VersionRecordIsOneZeroZeroZeroAndTCorvane) {
    const auto data = ResourceData(PackagePath, "VERSION", "1");
    ASSERT_GE(data.size(), 92u);
    EXPECT_EQ(U16(data, 0), data.size());  // the root node spans the record
    EXPECT_EQ(U16(data, 2), 52u);          // the fixed record
    // The key "VS_VERSION_INFO" with its terminator ends at 38; the fixed
    // record starts at the next multiple of 4.
    EXPECT_EQ(U32(data, 40), 0xFEEF04BDu);
    EXPECT_EQ(U32(data, 48), 0x00010000u);  // file version 1.0
    EXPECT_EQ(U32(data, 52), 0u);           // .0.0
    EXPECT_EQ(U32(data, 56), 0x00010000u);  // product version 1.0
    EXPECT_EQ(U32(data, 60), 0u);

    const vcl::TPackageFile pkg = vcl::ReadPackageFile(PackagePath);
    ASSERT_TRUE(pkg.HasVersion);
    EXPECT_EQ(pkg.Version.FileVersion, (vcl::TVersionNumber{1, 0, 0, 0}));
    EXPECT_EQ(pkg.Version.ProductVersion, (vcl::TVersionNumber{1, 0, 0, 0}));
    EXPECT_EQ(pkg.Version.Value("FileDescription"), "TCorvane");
    EXPECT_EQ(pkg.Version.Value("FileVersion"), "1.0.0.0");
    EXPECT_EQ(pkg.Version.Value("ProductVersion"), "1.0.0.0");
}

TEST(PackageFile, CarriesTheOptionsDialogFormAsWritten) {
    const std::string form = corvane_test::ReadFile(SOURCE_DIR "/components/frmValueOptions.dfm");
    if (form.empty()) GTEST_SKIP() << "components/frmValueOptions.dfm does not exist yet";
    const auto data = ResourceData(PackagePath, "FORM", "TFRMVALUEOPTIONS");
    EXPECT_EQ(std::string(data.begin(), data.end()), form);
}

// Loaded, the package agrees with what its file says and exports what
// programs built with run-time packages bind to.
TEST(PackageFile, LoadedPackageExportsItsEntryPointsAndTheUnit) {
    vcl::TPackage* pkg = vcl::LoadPackage(PackagePath);
    auto table = reinterpret_cast<vcl::TGetPackageInfoTableProc>(vcl::GetPackageProc(pkg, "GetPackageInfoTable"));
    ASSERT_NE(table, nullptr);
    std::vector<String> names;
    for (vcl::Integer i = 0; i < table()->UnitCount; ++i) names.push_back(table()->UnitInfo[i].Name);
    EXPECT_EQ(names, vcl::PackageFile(pkg).Info.Units);
    for (const char* symbol : {
             "Initialize", "Finalize",
             "_ZN10untCorvane8RegisterEv",                          // untCorvane::Register()
             "_ZN10untCorvane8TCorvaneC1EPN3vcl10TComponentE",      // TCorvane(TComponent*)
             "_ZN10untCorvane10TValueData7SetDataEid",              // TValueData::SetData(int, double)
             "_ZN10untCorvane8TCorvane16staticMetaObjectE",         // its type description
             "_ZN10untCorvane8TCorvane7SetDataEPNS_10TValueDataE",  // the Data property's setter
         }) {
        SCOPED_TRACE(symbol);
        EXPECT_NE(vcl::GetPackageProc(pkg, symbol), nullptr);
    }
    // Symbols of vcl40 are imported, not the package's own.
    const char* imported = "_ZN3vcl10TComponent7SetNameERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE";
    EXPECT_NE(dlsym(RTLD_DEFAULT, imported), nullptr);
    EXPECT_EQ(vcl::GetPackageProc(pkg, imported), nullptr);
    vcl::UnloadPackage(pkg);
}
