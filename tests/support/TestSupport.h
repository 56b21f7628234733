// Helpers shared by the test suites.
#pragma once

#include <string>

namespace corvane_test {

// Removes the settings file that belongs to the running test executable, so
// each test starts without one.
void RemoveOwnSettingsFile();

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

// Processes pending events until nothing is left to do.
void DrainEvents();

}  // namespace corvane_test
