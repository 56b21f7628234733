#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

#include "tests/support/TestSupport.h"
#include "vcl/core/SysUtils.h"

namespace corvane_test {
namespace {

std::string RunHost(const char* mode) {
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(env);
    host.start(LAYOUT_HOST_PATH, {mode});
    EXPECT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    return host.readAllStandardOutput().toStdString();
}

// Everything the user chose survives the end of one process and the start
// of another: layouts, scales, options and colours.
TEST(HostRoundTrip, AFreshProcessRestoresTheSavedLayoutAndOptions) {
    const std::string ini = vcl::ChangeFileExt(LAYOUT_HOST_PATH, ".ini");
    std::remove(ini.c_str());
    const std::string saved = RunHost("save");
    const std::string restored = RunHost("restore");
    EXPECT_EQ(saved,
              "item 1: 0 150 30 options 137\n"
              "item 2: 0 200 25 options 191\n"
              "colors 32768 8388608\n"
              "[Area1] row0: 1 2 row1: row2: 2\n"
              "[Area2] row0: -1 1\n");
    // Rows without cells at the end are not stored, empty rows between
    // stored ones come back.
    EXPECT_EQ(restored, saved);
    EXPECT_EQ(ReadFile(ini),
              "[Area1]\nItems=0.1 0.2 2.2\n[Area2]\nItems=0.-1 0.1\n"
              "[ValueData]\nOptions1=0 150 30 10010001\nOptions2=0.0 200.0 25.0 11111101\n"
              "Colors=32768 16776960 -2147483633 8421504 255 8421504 8388608\n");
    std::remove(ini.c_str());
}

}  // namespace
}  // namespace corvane_test
