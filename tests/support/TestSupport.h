// Helpers shared by the test suites.
#pragma once

#include <QObject>

#include <string>

class QEvent;
class QWidget;

namespace corvane_test {

// Removes the settings file that belongs to the running test executable, so
// each test starts without one.
void RemoveOwnSettingsFile();

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

// The settings file a program with the items 1 ("%3.0f") and 2 ("%2.1f")
// and the areas "Area1" and "Area2" leaves, as the suites use it.
extern const char* const WorkedSettingsFile;

// The same text with CRLF line endings, as a file written on Windows has.
std::string WithCrLf(const std::string& text);

// Processes pending events until nothing is left to do.
void DrainEvents();

// Waits up to five seconds for `widget`'s window to be the application's
// active window, the one that takes the keys. QTest::qWaitForWindowActive
// counts a window as active while the window it belongs to (its transient
// parent) is, so it does not wait for a modal window's own activation.
bool WaitForActiveWindow(QWidget* widget);

// Counts the paint events `widget` receives from its making on.
class PaintEventCounter : public QObject {
public:
    explicit PaintEventCounter(QWidget* widget);
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace corvane_test
