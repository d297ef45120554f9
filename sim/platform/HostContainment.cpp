#include "HostContainment.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "World.h"

namespace sim {

namespace {

// Host calls run on the engine's one thread (World.h).
RefusedFileListener refusedListener = nullptr;

// The real path of path, or of its folder (with the last name put back)
// when path does not exist; false when neither resolves or it does not fit.
bool RealPath(const char* path, char (&real)[PATH_MAX]) {
    if (::realpath(path, real) != nullptr) return true;
    // A dangling link would be followed by an open that makes the file.
    struct stat link {};
    if (::lstat(path, &link) == 0) return false;
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return ::realpath(".", real) != nullptr;
    char folder[PATH_MAX];
    const std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    if (length >= sizeof folder) return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    if (::realpath(folder, real) == nullptr) return false;
    const char* name = slash + 1;
    // A last name of "." or ".." would climb after the folder's check.
    if (std::strcmp(name, "..") == 0 || std::strcmp(name, ".") == 0) return false;
    const std::size_t used = std::strlen(real);
    if (used + 1 + std::strlen(name) + 1 > sizeof real) return false;
    if (used > 1) real[used] = '/', real[used + 1] = '\0';
    std::strcat(real, name);
    return true;
}

bool Below(const char* folder, const char* path) {
    const std::size_t length = std::strlen(folder);
    if (std::strncmp(folder, path, length) != 0) return false;
    return path[length] == '\0' || path[length] == '/' || (length == 1 && folder[0] == '/');
}

}  // namespace

bool InsideFolder(const char* folder, const char* path) {
    if (folder == nullptr || path == nullptr) return false;
    char realFolder[PATH_MAX], realPath[PATH_MAX];
    if (::realpath(folder, realFolder) == nullptr || !RealPath(path, realPath)) return false;
    return Below(realFolder, realPath);
}

bool InsideHostFolder(std::string_view hostFolder, const char* path) {
    if (hostFolder.empty()) return true;
    const World* world = ActiveWorld();
    const bool linked = world != nullptr && !world->linkedHostFolder.empty() && world->hostFolder == hostFolder;
    char folder[PATH_MAX];
    if (hostFolder.size() >= sizeof folder) return false;
    std::memcpy(folder, hostFolder.data(), hostFolder.size());
    folder[hostFolder.size()] = '\0';
    return InsideFolder(folder, path) || (linked && InsideFolder(world->linkedHostFolder.c_str(), path));
}

bool InsideActiveHostFolder(const char* path) {
    const World* world = ActiveWorld();
    if (world == nullptr || world->hostFolder.empty()) return true;
    return InsideHostFolder(world->hostFolder, path);
}

std::string_view ContainingHostFolder() {
    const World* world = ActiveWorld();
    return world == nullptr ? std::string_view() : std::string_view(world->hostFolder);
}

bool IsSpecialFile(const char* path) {
    struct stat info {};
    return path != nullptr && ::stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

RefusedFileListener SetRefusedFileListener(RefusedFileListener listener) {
    return std::exchange(refusedListener, listener);
}

void ReportRefusedFile(std::string_view asked, std::string_view why) {
    if (refusedListener != nullptr) refusedListener(asked, why);
}

}  // namespace sim
