#include <optional>
#include <string>

#include "MissingFiles.h"
#include "PathResolve.h"
#include "Platform.h"

// Reading and updating ("r", "r+") need the file to exist. Writing and
// appending go to an existing file of the name in any letter case, as on the
// file system the paths were written for, else create it as named.
std::FILE* PlatformOpenFile(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr || path[0] == '\0' || mode[0] == '\0') return nullptr;
    const bool needsExisting = mode[0] == 'r';
    const std::optional<std::string> resolved = needsExisting ? sim::FindHostPath(path) : sim::HostPathForWriting(path);
    if (!resolved) {
        if (needsExisting) sim::ReportMissingOpen(path);
        return nullptr;
    }
    std::FILE* file = std::fopen(resolved->c_str(), mode);
    if (file != nullptr && needsExisting) sim::ReportFileOpened();
    return file;
}
