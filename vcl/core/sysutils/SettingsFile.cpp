// Where a program keeps its settings file, and how a first run finds the
// one that came beside the program.
#include "vcl/core/SysUtils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace vcl {

namespace {

String settingsFileOverride;

// A file can be written where it is a regular file the process may write,
// or where it does not exist and its folder may be written to.
bool CanWrite(const String& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status))
        return std::filesystem::is_regular_file(status) && access(path.c_str(), W_OK) == 0;
    // Creating a file takes both write and search permission on its folder. A name without a
    // folder part counts as not writable.
    const String folder = ExtractFilePath(path);
    return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

String ProgramName(const String& executable) {
    const String name = ExtractFileName(executable);
    // Only the last extension goes, and a leading dot does not start one: "my.app.bin" gives
    // "my.app", while ".tool" stays whole.
    const std::size_t dot = name.rfind('.');
    return dot == String::npos || dot == 0 ? name : name.substr(0, dot);
}

// True when fileName is the per-user default, the one case in which the file beside the program
// may stand in for it. The first comparison is needed because DefaultSettingsFileName may itself
// return the file beside the program.
bool IsDefaultInConfigFolder(const String& fileName, const String& executable) {
    return fileName != ChangeFileExt(executable, ".ini") &&
           fileName == DefaultSettingsFileName(executable, getenv("XDG_CONFIG_HOME"), getenv("HOME"), CanWrite);
}

}  // namespace

// The file beside the program wins if it is writable. Otherwise an absolute xdgConfigHome is used,
// then an absolute home: "/home/u" and a program "tool" give "/home/u/.config/tool/tool.ini".
String DefaultSettingsFileName(const String& executable, const char* xdgConfigHome, const char* home,
                               bool (*writable)(const String& path)) {
    const String beside = ChangeFileExt(executable, ".ini");
    // Without a program name there is no folder to name after it.
    if (writable(beside) || ProgramName(executable).empty()) return beside;
    String config;
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        config = xdgConfigHome;
    else if (home && home[0] == '/')
        config = String(home) + "/.config";
    else
        return beside;
    while (config.size() > 1 && config.back() == '/') config.pop_back();
    const String program = ProgramName(executable);
    return config + "/" + program + "/" + program + ".ini";
}

String SettingsFileName() {
    // An empty override means none is set, so passing "" to SetSettingsFileName brings the default
    // back. The default is worked out on each call and can change with the environment or file
    // permissions.
    if (!settingsFileOverride.empty()) return settingsFileOverride;
    return DefaultSettingsFileName(ExecutablePath(), getenv("XDG_CONFIG_HOME"), getenv("HOME"), CanWrite);
}

void SetSettingsFileName(const String& fileName) { settingsFileOverride = fileName; }

String SettingsFileToRead(const String& fileName) {
    std::error_code error;
    if (std::filesystem::exists(fileName, error)) return fileName;
    const String executable = ExecutablePath();
    const String beside = ChangeFileExt(executable, ".ini");
    if (IsDefaultInConfigFolder(fileName, executable) && FileExists(beside)) return beside;
    // The name returned here need not exist, so the caller has to cope with a missing file.
    return fileName;
}

// Failures go into a local error code and are not reported.
void PrepareSettingsFile(const String& fileName) {
    std::error_code error;
    const String folder = ExtractFilePath(fileName);
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
        if (std::filesystem::create_directories(folder, error))
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    if (std::filesystem::exists(fileName, error)) return;
    const String executable = ExecutablePath();
    const String beside = ChangeFileExt(executable, ".ini");
    // A copy takes over the source's mode, so one made from a read-only file needs the owner's
    // write permission added before settings can be saved.
    if (IsDefaultInConfigFolder(fileName, executable) && FileExists(beside))
        if (std::filesystem::copy_file(beside, fileName, error))
            std::filesystem::permissions(fileName,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
}

}  // namespace vcl
