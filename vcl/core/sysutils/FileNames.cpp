#include "vcl/core/SysUtils.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace vcl {

String ChangeFileExt(const String& fileName, const String& extension) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t nameStart = slash == String::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.rfind('.');
    if (dot == String::npos || dot < nameStart) return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

String ExtractFileName(const String& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == String::npos ? fileName : fileName.substr(slash + 1);
}

String ExtractFilePath(const String& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == String::npos ? String() : fileName.substr(0, slash + 1);
}

// Only a file counts, not a directory; a link counts when it leads to one.
bool FileExists(const String& fileName) {
    if (fileName.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

String ExecutablePath() {
    String path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return String();
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        if (path.size() >= 65536) return String();
        path.resize(path.size() * 2);
    }
}

}  // namespace vcl
