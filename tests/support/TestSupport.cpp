#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "vcl/SysUtils.h"

namespace corvane_test {

void RemoveOwnSettingsFile() {
    std::remove(vcl::ChangeFileExt(vcl::ExecutablePath(), ".ini").c_str());
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

void DrainEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace corvane_test
