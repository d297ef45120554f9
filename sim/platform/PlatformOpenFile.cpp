#include <sys/stat.h>

#include <climits>
#include <cstddef>
#include <optional>
#include <string>

#include "HostContainment.h"
#include "MissingFiles.h"
#include "PathResolve.h"
#include "Platform.h"

namespace {

// The path with '\' made '/' in buffer, when it fits. A path that names an
// existing entry as it stands resolves to itself, so it is opened from here
// without a string being built: the launcher reads its guidance file in the
// frame its key is released.
bool MapIntoBuffer(const char* path, char (&buffer)[PATH_MAX]) {
    std::size_t i = 0;
    for (; path[i] != '\0'; ++i) {
        if (i + 1 >= sizeof buffer) return false;
        buffer[i] = path[i] == '\\' ? '/' : path[i];
    }
    buffer[i] = '\0';
    return true;
}

bool Exists(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0;
}

// Opens the file found, unless it is refused (platform/HostContainment.h):
// outside the active world's host folder, or, to be read, not a regular
// file (a pipe would block the open, a device never end the read).
std::FILE* OpenFound(const char* asked, const char* found, const char* mode, bool needsExisting) {
    if (!sim::InsideActiveHostFolder(found)) {
        sim::ReportRefusedFile(asked, sim::OutsideHostFolder);
        return nullptr;
    }
    if (needsExisting && sim::IsSpecialFile(found)) {
        sim::ReportRefusedFile(asked, sim::NotARegularFile);
        return nullptr;
    }
    std::FILE* file = std::fopen(found, mode);
    if (file != nullptr && needsExisting) sim::ReportFileOpened();
    return file;
}

}  // namespace

// Reading and updating ("r", "r+") need the file to exist. Writing and
// appending go to an existing file of the name in any letter case, as on the
// file system the paths were written for, else create it as named.
std::FILE* PlatformOpenFile(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr || path[0] == '\0' || mode[0] == '\0') return nullptr;
    const bool needsExisting = mode[0] == 'r';
    char mapped[PATH_MAX];
    if (MapIntoBuffer(path, mapped) && Exists(mapped)) return OpenFound(path, mapped, mode, needsExisting);
    const std::optional<std::string> resolved = needsExisting ? sim::FindHostPath(path) : sim::HostPathForWriting(path);
    if (!resolved) {
        if (needsExisting) sim::ReportMissingOpen(path);
        return nullptr;
    }
    std::FILE* file = OpenFound(path, resolved->c_str(), mode, needsExisting);
    // A file made may be one that a search found missing before.
    if (file != nullptr && !needsExisting) sim::ForgetFolderNames();
    return file;
}
