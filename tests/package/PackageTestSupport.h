// What the package tests share: the files under test and a way to run the
// tools as a design environment's user would.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/packages/Packages.h"

namespace package_test {

inline const std::string PackagePath = CORVANE_PACKAGE;
inline const std::string TestPackageDir = TEST_PACKAGE_DIR;
inline std::string TestPackage(const std::string& name) { return TestPackageDir + "/lib" + name + ".so"; }

struct ProcessRun {
    int ExitCode = -1;
    bool Crashed = false;
    std::string Out, Err;
};

// Runs a program headless and waits for it.
inline ProcessRun RunProgram(const std::string& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(program), args);
    ProcessRun run;
    if (!process.waitForStarted(10000)) {
        run.Err = "cannot start " + program;
        return run;
    }
    process.waitForFinished(60000);
    run.Crashed = process.exitStatus() != QProcess::NormalExit;
    run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

inline ProcessRun Vclpkg(const QStringList& args) { return RunProgram(VCLPKG, args); }

// A resource of a module file, read from the file.
inline std::vector<std::uint8_t> ResourceData(const std::string& file, const std::string& type,
                                              const std::string& name) {
    for (const vcl::TResource& r : vcl::ReadModuleResources(file))
        if (r.Type == type && r.Name == name) return r.Data;
    return {};
}

inline std::uint32_t U32(const std::vector<std::uint8_t>& d, size_t at) {
    return std::uint32_t(d.at(at)) | (std::uint32_t(d.at(at + 1)) << 8) | (std::uint32_t(d.at(at + 2)) << 16) |
           (std::uint32_t(d.at(at + 3)) << 24);
}
inline std::uint16_t U16(const std::vector<std::uint8_t>& d, size_t at) {
    return static_cast<std::uint16_t>(d.at(at) | (d.at(at + 1) << 8));
}

}  // namespace package_test
