/*
 * Gives the suites their file access, event loop turns and paint counting. The file helpers work
 * in binary mode, so line endings reach a test exactly as stored. The waiting helpers run the Qt
 * event loop and need the application object to exist.
 */
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "vcl/core/SysUtils.h"

namespace corvane_test {

void RemoveOwnSettingsFile() { std::remove(vcl::ChangeFileExt(vcl::ExecutablePath(), ".ini").c_str()); }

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

const char* const WorkedSettingsFile =
    "[ValueData]\n"
    "Options1=0 100 10 11111101\n"
    "Options2=20.0 100.0 12.5 10011111\n"
    "Colors=65535 16776960 -2147483633 8421504 255 8421504 16711680\n"
    "[Area1]\n"
    "Items=0.1 0.2 1.1\n"
    "[Area2]\n"
    "Items=0.2 0.-1\n";

// Expects plain LF input: "a\n" becomes "a\r\n", but a "\r\n" already there would become "\r\r\n".
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void DrainEvents() {
    // Handling an event can post another, which a later pass then takes; the number of passes is
    // fixed at three.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool WaitForActiveWindow(QWidget* widget) {
    if (!widget) return false;
    return QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget->window(); }, 5000);
}

PaintEventCounter::PaintEventCounter(QWidget* widget) { widget->installEventFilter(this); }

bool PaintEventCounter::eventFilter(QObject* /*watched*/, QEvent* event) {
    Paints += event->type() == QEvent::Paint;
    // False passes the event on, so the widget still paints.
    return false;
}

}  // namespace corvane_test
