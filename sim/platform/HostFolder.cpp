#include "HostFolder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace sim {
namespace {

struct HostPaths {
    bool set = false;
    std::string folder;
    std::string program;
};

HostPaths& Paths() {
    static HostPaths paths;
    return paths;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only a too-small buffer is worth retrying; a deleted working
        // directory leaves the root, so paths still have a folder.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

void Store(std::string folder) {
    if (folder.empty()) folder = CurrentDirectory();
    if (folder.front() != '/') folder = CurrentDirectory() + "/" + folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    HostPaths& paths = Paths();
    paths.set = true;
    paths.folder = folder;
    paths.program = folder == "/" ? "/padsim" : folder + "/padsim";
}

}  // namespace

void SetHostFolder(const std::string& absoluteFolder) { Store(absoluteFolder); }

const std::string& HostFolder() {
    if (!Paths().set) Store(std::string());
    return Paths().folder;
}

const std::string& HostProgramPath() {
    if (!Paths().set) Store(std::string());
    return Paths().program;
}

}  // namespace sim
