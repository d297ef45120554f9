/*
 * Works out the folder the simulated host runs in and the program path inside it, both stored in a
 * World by SetHostFolder. The two getters read the active world and fall back to the current
 * directory when it has nothing stored.
 */
#include "HostFolder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace sim {
namespace {

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    // The buffer doubles from 4096 bytes and is last tried at 2 MiB, after which "/" is returned.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only a too-small buffer is worth retrying; a deleted working
        // directory leaves the root, so paths still have a folder.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

std::string AbsoluteFolder(std::string folder) {
    if (folder.empty()) folder = CurrentDirectory();
    if (folder.front() != '/') folder = CurrentDirectory() + "/" + folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The root already ends in its separator, so joining it like other folders would give "//padsim".
std::string ProgramIn(const std::string& folder) { return folder == "/" ? "/padsim" : folder + "/padsim"; }

}  // namespace

void SetHostFolder(World& world, const std::string& folder) {
    world.hostFolder = AbsoluteFolder(folder);
    world.hostProgramPath = ProgramIn(world.hostFolder);
}

std::string ActiveHostFolder() {
    const World* world = ActiveWorld();
    if (world != nullptr && !world->hostFolder.empty()) return world->hostFolder;
    return AbsoluteFolder(std::string());
}

std::string HostProgramPath() {
    const World* world = ActiveWorld();
    if (world != nullptr && !world->hostProgramPath.empty()) return world->hostProgramPath;
    return ProgramIn(AbsoluteFolder(std::string()));
}

}  // namespace sim
