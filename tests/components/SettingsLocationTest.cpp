// Where the settings file lives: beside the executable where that file can
// be written, else in the user's configuration folder, or where the program
// says; a file beside the executable is read until the program has saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/components/AreaFixture.h"
#include "vcl/core/SysUtils.h"

namespace corvane_test {
namespace {

// Programs under /opt may write beside themselves, those under /usr not.
bool WritableUnderOpt(const String& path) { return path.rfind("/opt/", 0) == 0; }

struct LocationCase {
    const char* name;
    const char* executable;
    const char* xdgConfigHome;
    const char* home;
    const char* expected;
};

class DefaultLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(DefaultLocation, FollowsWhereTheFileCanBeWritten) {
    const LocationCase& c = GetParam();
    EXPECT_EQ(DefaultSettingsFileName(c.executable, c.xdgConfigHome, c.home, WritableUnderOpt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsLocation, DefaultLocation,
    ::testing::Values(
        LocationCase{"BesideAWritableProgram", "/opt/app/bin/Monitor", "/cfg", "/home/u", "/opt/app/bin/Monitor.ini"},
        LocationCase{"ItsExtensionReplaced", "/opt/app/Monitor.bin", nullptr, "/home/u", "/opt/app/Monitor.ini"},
        LocationCase{"InXdgConfigHome", "/usr/bin/corvane-sysmon", "/cfg", "/home/u",
                     "/cfg/corvane-sysmon/corvane-sysmon.ini"},
        LocationCase{"InXdgConfigHomeWithATrailingSlash", "/usr/bin/Monitor", "/cfg/", "/home/u",
                     "/cfg/Monitor/Monitor.ini"},
        LocationCase{"InHomeConfigWithoutXdgConfigHome", "/usr/bin/Monitor", nullptr, "/home/u",
                     "/home/u/.config/Monitor/Monitor.ini"},
        LocationCase{"InHomeConfigWhenXdgConfigHomeIsRelative", "/usr/bin/Monitor", "cfg", "/home/u",
                     "/home/u/.config/Monitor/Monitor.ini"},
        LocationCase{"InHomeConfigWhenXdgConfigHomeIsEmpty", "/usr/bin/Monitor", "", "/home/u",
                     "/home/u/.config/Monitor/Monitor.ini"},
        LocationCase{"TheProgramNameWithoutItsExtension", "/usr/bin/Monitor.bin", "/cfg", nullptr,
                     "/cfg/Monitor/Monitor.ini"},
        LocationCase{"BesideTheProgramWhenThereIsNoConfigurationFolder", "/usr/bin/Monitor", nullptr, nullptr,
                     "/usr/bin/Monitor.ini"},
        LocationCase{"BesideTheProgramWhenItHasNoName", "", "/cfg", "/home/u", ".ini"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

// The real executable and environment: a private configuration folder, the
// file beside the test executable, and the program's own choice.
class SettingsLocation : public AreaFixture {
protected:
    void SetUp() override {
        AreaFixture::SetUp();
        savedSeparator = FormatSettings.DecimalSeparator;
        FormatSettings.DecimalSeparator = '.';
        char pattern[] = "/tmp/corvane-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        config = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfigHome = old != nullptr;
        if (old) savedConfigHome = old;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override {
        Unlock();
        SetSettingsFileName("");
        if (hadConfigHome)
            setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(config);
        FormatSettings.DecimalSeparator = savedSeparator;
        AreaFixture::TearDown();
    }
    static std::string Beside() { return ChangeFileExt(ExecutablePath(), ".ini"); }
    std::string InConfig() const {
        const std::string program = ChangeFileExt(ExtractFileName(ExecutablePath()), "");
        return config + "/" + program + "/" + program + ".ini";
    }
    // Makes the file beside the executable one the process cannot write:
    // read-only for a user, immutable for root, whom modes do not stop.
    bool Lock() {
        if (geteuid() == 0) {
            locked = std::system(("chattr +i '" + Beside() + "' 2>/dev/null").c_str()) == 0;
        } else {
            locked = chmod(Beside().c_str(), 0444) == 0;
        }
        return locked && access(Beside().c_str(), W_OK) != 0;
    }
    void Unlock() {
        if (!locked) return;
        locked = false;
        if (geteuid() == 0)
            (void)std::system(("chattr -i '" + Beside() + "' 2>/dev/null").c_str());
        else
            chmod(Beside().c_str(), 0644);
    }

    std::string config;
    std::string savedConfigHome;
    bool hadConfigHome = false;
    bool locked = false;
    char savedSeparator = '.';
};

TEST_F(SettingsLocation, AWritableFileBesideTheExecutableStaysTheDefault) {
    EXPECT_EQ(SettingsFileName(), Beside());
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data);
    area->AddCellAt(0, 1);
    area->SaveItems();
    EXPECT_NE(ReadFile(Beside()).find("Items=0.1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(InConfig()));
}

TEST_F(SettingsLocation, AFileThatCannotBeWrittenIsReadAndTheSaveGoesToTheConfigurationFolder) {
    WriteFile(Beside(), WorkedSettingsFile);
    if (!Lock()) GTEST_SKIP() << "this file system cannot make the file unwritable";
    EXPECT_EQ(SettingsFileName(), InConfig());

    TValueData* data = MakeData();
    data->RestoreOptions();
    EXPECT_EQ(data->GetItem(2).Step, 12.5);
    TCorvane* area = MakeArea(data);
    area->SetIniSection("Area1");
    area->RestoreItems();
    ASSERT_EQ(area->RowCount(), 2);

    // The save does not throw, leaves the file beside the executable as it
    // was, and keeps the sections it does not write.
    area->DeleteRow(nullptr);
    area->SaveItems();
    EXPECT_EQ(ReadFile(Beside()), WorkedSettingsFile);
    const std::string saved = ReadFile(InConfig());
    EXPECT_NE(saved.find("Options2=20.0 100.0 12.5 10011111"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Area2]"), std::string::npos) << saved;
    // Only the user's folder may see the program's settings folder.
    EXPECT_EQ(std::filesystem::status(InConfig().substr(0, InConfig().rfind('/'))).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // From now on the saved file is the one read.
    TCorvane* again = MakeArea(data);
    again->SetIniSection("Area1");
    again->RestoreItems();
    EXPECT_EQ(again->RowCount(), area->RowCount());
}

TEST_F(SettingsLocation, TheProgramAndEachComponentMayNameTheirOwnFile) {
    const std::string programFile = config + "/program/settings.ini";
    const std::string areaFile = config + "/area.ini";
    SetSettingsFileName(programFile);
    EXPECT_EQ(SettingsFileName(), programFile);
    TValueData* data = MakeData();
    data->SaveColors();
    TCorvane* area = MakeArea(data);
    area->SetSettingsFile(areaFile);
    area->AddCellAt(0, 2);
    area->SaveItems();
    EXPECT_NE(ReadFile(programFile).find("Colors="), std::string::npos);
    EXPECT_EQ(ReadFile(programFile).find("Items="), std::string::npos);
    EXPECT_NE(ReadFile(areaFile).find("Items=0.2"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Beside()));

    TCorvane* restored = MakeArea(data);
    restored->SetSettingsFile(areaFile);
    restored->RestoreItems();
    ASSERT_EQ(restored->RowCount(), 1);
    EXPECT_EQ(restored->Rows(0)->Cells(0)->ID(), 2);
}

}  // namespace
}  // namespace corvane_test
