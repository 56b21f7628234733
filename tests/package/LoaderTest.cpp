// The package loader: requirements, unit initialization and finalization
// order, registration on the palette and what unloading takes back.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "tests/package/PackageTestSupport.h"

using namespace package_test;
using vcl::String;

namespace {
// Shared by the tests and the loaded packages, which append through TestUnitEvent. That function
// stands outside the unnamed namespace because a package could not link to it otherwise.
std::vector<std::string> events;
}  // namespace

// The test packages report here (the program exports its symbols).
extern "C" void TestUnitEvent(const char* what) { events.push_back(what); }

namespace {

class Loader : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    // Whatever a test loads it must also unload, down to vcl40, or the next test would start with
    // packages in use and see other events.
    void TearDown() override { EXPECT_EQ(vcl::LoadedPackageNames(), std::vector<String>{"vcl40"}); }

    // Gives the loader's message, or "loaded" when the package was accepted. In that case it is
    // unloaded at once, so that an unexpected success does not also upset TearDown.
    static std::string LoadError(const std::string& file) {
        try {
            vcl::TPackage* pkg = vcl::LoadPackage(file);
            vcl::UnloadPackage(pkg);
        } catch (const vcl::EPackageError& e) {
            return e.Message();
        }
        return "loaded";
    }
    using Events = std::vector<std::string>;
};

bool Mapped(const std::string& file) {
    // RTLD_NOLOAD maps nothing: it returns a handle just when the file is already in the process.
    // That handle counts as a use, so it is closed again; otherwise the probe itself would keep
    // the library mapped.
    void* h = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

}  // namespace

TEST_F(Loader, InitializesUnitsInTableOrderAndFinalizesThemInReverse) {
    vcl::TPackage* pkg = vcl::LoadPackage(TestPackage("TestOrderPkg"));
    EXPECT_EQ(events, (Events{"init OrderA", "init OrderB", "init OrderC"}));
    vcl::UnloadPackage(pkg);
    // The list was not cleared after loading, so it holds the three init events followed by the
    // three final ones.
    EXPECT_EQ(events,
              (Events{"init OrderA", "init OrderB", "init OrderC", "final OrderC", "final OrderB", "final OrderA"}));
    // Loaded again, it starts afresh.
    events.clear();
    vcl::UnloadPackage(vcl::LoadPackage(TestPackage("TestOrderPkg")));
    // Three units, each initialized and finalized once more.
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(Loader, SecondLoadCountsAUseAndInitializesNothingAgain) {
    vcl::TPackage* first = vcl::LoadPackage(TestPackage("TestOrderPkg"));
    vcl::TPackage* second = vcl::LoadPackage(TestPackage("TestOrderPkg"));
    EXPECT_EQ(first, second);
    // Still the three init events of the first load; the second returned the same package and ran
    // nothing.
    EXPECT_EQ(events.size(), 3u);
    vcl::UnloadPackage(second);
    // Two loads need two unloads: the first merely gives back a use, and the three final events
    // follow with the second.
    EXPECT_EQ(events.size(), 3u) << "still in use";
    vcl::UnloadPackage(first);
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(Loader, RequiredPackagesAreLoadedFirstAndReleasedLast) {
    vcl::TPackage* top = vcl::LoadPackage(TestPackage("TestTopPkg"));
    // The test names TestTopPkg alone; the OrderA to OrderC events come from TestOrderPkg, which
    // it requires.
    EXPECT_EQ(events, (Events{"init OrderA", "init OrderB", "init OrderC", "init TopUnit"}));
    EXPECT_EQ(vcl::LoadedPackageNames(), (std::vector<String>{"vcl40", "TestOrderPkg", "TestTopPkg"}));
    // One unload releases both packages, as TestOrderPkg was in use through TestTopPkg alone.
    // TopUnit goes first, while the units it stands on are still initialized.
    vcl::UnloadPackage(top);
    EXPECT_EQ(events, (Events{"init OrderA", "init OrderB", "init OrderC", "init TopUnit", "final TopUnit",
                              "final OrderC", "final OrderB", "final OrderA"}));
}

// Where only the run-time files are installed, packages are there under
// their versioned names alone (libCorvanePkg.so.1): a package finds the
// packages it requires under those too.
TEST_F(Loader, RequiredPackagesAreFoundUnderTheirVersionedNames) {
    // The copies exist under the .so.1 names in this folder, and the folder outlives the unload
    // below because it is removed when the test returns.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string top = dir.path().toStdString() + "/libTestTopPkg.so.1";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(TestPackage("TestTopPkg")), QString::fromStdString(top)));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(TestPackage("TestOrderPkg")), dir.path() + "/libTestOrderPkg.so.1"));
    vcl::TPackage* loaded = vcl::LoadPackage(top);
    // The reported names carry neither the lib prefix nor the version suffix, so they equal those
    // of the unversioned files.
    EXPECT_EQ(vcl::LoadedPackageNames(), (std::vector<String>{"vcl40", "TestOrderPkg", "TestTopPkg"}));
    vcl::UnloadPackage(loaded);
}

TEST_F(Loader, MissingRequiredPackageIsRefusedBeforeAnythingRuns) {
    const std::string file = TestPackage("TestMissingPkg");
    EXPECT_EQ(LoadError(file), "Cannot load package TestMissingPkg: required package vclmissing was not found");
    EXPECT_TRUE(events.empty());
    // Static constructors run as soon as a library is mapped, before any unit is initialized. An
    // empty event list could not show that, so the mapping itself is checked.
    EXPECT_FALSE(Mapped(file)) << "not even its start-up code ran";
}

TEST_F(Loader, FailedInitializationFinalizesWhatRanAndRefusesThePackage) {
    EXPECT_EQ(LoadError(TestPackage("TestFailPkg")),
              "Cannot load package TestFailPkg: initialization failed: OrderB cannot start");
    // OrderB reports its start and then fails, so it gets no final event; OrderA, which had
    // finished, is finalized. OrderC is never reached.
    EXPECT_EQ(events, (Events{"init OrderA", "init OrderB", "final OrderA"}));
    // Refused, not half loaded: a second attempt goes the same way.
    events.clear();
    // A package left half loaded would merely count another use here and return without an error
    // or events.
    EXPECT_NE(LoadError(TestPackage("TestFailPkg")), "loaded");
    EXPECT_EQ(events, (Events{"init OrderA", "init OrderB", "final OrderA"}));
}

TEST_F(Loader, UnitTableThatDisagreesWithThePackageInformationIsRefused) {
    EXPECT_EQ(LoadError(TestPackage("TestMismatchPkg")),
              "Cannot load package TestMismatchPkg: its unit table does not match its package information");
    // The refusal comes before the first unit is initialized, so there is nothing to finalize
    // either.
    EXPECT_TRUE(events.empty());
}

TEST_F(Loader, FilesThatAreNotPackagesAreRefused) {
    // Two ways to fail: a path where no file exists, which passes on the system's own error text,
    // and a file that exists but carries no package information.
    struct Case {
        std::string File;
        std::string Error;
    } const cases[] = {
        {TestPackageDir + "/libnothing.so",
         "Cannot load package " + TestPackageDir + "/libnothing.so: No such file or directory"},
        {VCLPKG, String(VCLPKG) + " is not a package: it has no package information"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(LoadError(c.File), c.Error);
    }
}

TEST_F(Loader, RegistrationPutsClassesOnThePaletteUntilTheUnload) {
    vcl::TPackage* pkg = vcl::LoadPackage(TestPackage("TestOrderPkg"));
    vcl::RegisterPackage(pkg);
    vcl::RegisterPackage(pkg);
    // The package is registered twice on purpose: the second call must not run the unit's
    // registration again, which would put the class on the palette twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "register OrderB"), 1);
    // A copy taken now, which does not follow later changes; after the unload the palette is
    // therefore asked for again.
    const std::vector<vcl::TPalettePage> palette = vcl::Palette();
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0].Name, "Testing");
    ASSERT_EQ(palette[0].Classes.size(), 1u);
    EXPECT_EQ(vcl::ClassNameOf(palette[0].Classes[0]), "TTestGauge");
    EXPECT_EQ(vcl::FindPaletteClass("TTestGauge"), palette[0].Classes[0]);
    EXPECT_EQ(vcl::PaletteBitmap(palette[0].Classes[0]), nullptr) << "the test package has no bitmaps";
    // No separate call takes the registration back: unloading removes the class and its page,
    // which would otherwise point into a library no longer in use.
    vcl::UnloadPackage(pkg);
    EXPECT_TRUE(vcl::Palette().empty());
    EXPECT_EQ(vcl::FindPaletteClass("TTestGauge"), nullptr);
}

TEST_F(Loader, CorvanePackageRegistersBothClassesOnSamplesWithTheirBitmaps) {
    vcl::TPackage* pkg = vcl::LoadPackage(PackagePath);
    vcl::RegisterPackage(pkg);
    const std::vector<vcl::TPalettePage> palette = vcl::Palette();
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0].Name, "Samples");
    std::vector<String> names;
    for (const vcl::TComponentClass* c : palette[0].Classes) {
        names.push_back(vcl::ClassNameOf(c));
        const vcl::TResource* bitmap = vcl::PaletteBitmap(c);
        ASSERT_NE(bitmap, nullptr);
        // The bitmap is matched to its class by the name in capitals: TCORVANE for TCorvane.
        EXPECT_EQ(bitmap->Name, vcl::UpperCase(vcl::ClassNameOf(c)));
        EXPECT_EQ(bitmap->Data.size(), 392u);
    }
    EXPECT_EQ(names, (std::vector<String>{"TCorvane", "TValueData"}));
    // Registered classes are also known to the class registry, for forms.
    EXPECT_EQ(vcl::FindClass("TCorvane"), palette[0].Classes[0]);
    vcl::UnloadPackage(pkg);
    EXPECT_TRUE(vcl::Palette().empty());
}
