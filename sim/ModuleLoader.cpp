#include "ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <optional>

#include "CaseInsensitive.h"
#include "LibraryTrust.h"

#ifndef PADSIM_BUILD_MODULE_DIR
#define PADSIM_BUILD_MODULE_DIR ""
#endif

namespace sim {

namespace {

namespace fs = std::filesystem;

// The name becomes part of a file name, so a separator would lead out of the searched folder. A
// '\0' would cut the path short at dlopen. ".." is refused anywhere, even in "a..b", while a
// single dot passes.
bool UsableName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// The library file in a folder: the exact name, else the one name that
// matches without regard to case (the lowest in byte order when several
// do), since class files are written for a case-insensitive file system.
std::optional<std::string> FindLibrary(const std::string& folder, const std::string& fileName) {
    std::error_code ec;
    const fs::path exact = fs::path(folder) / fileName;
    // With the error_code a missing file or folder counts as no match instead of throwing.
    if (fs::is_regular_file(exact, ec)) return exact.string();
    std::optional<std::string> best;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string candidate = entry.path().filename().string();
        // Directory order is not fixed, so keeping the lowest name makes the choice repeatable:
        // "libProbe.so" wins over "libprobe.so", as 'P' sorts before 'p'.
        if (EqualIgnoringCase(candidate, fileName) && entry.is_regular_file(ec) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    if (best) return (fs::path(folder) / *best).string();
    return std::nullopt;
}

// The folder order counts for more than the spelling: a match in another letter case in the first
// folder wins over the exact name in the second.
std::optional<std::string> Locate(const std::string& name, const std::string& hostFolder) {
    for (const auto& folder : ModuleFolders(hostFolder)) {
        if (auto path = FindLibrary(folder, "lib" + name + ".so")) return path;
    }
    return std::nullopt;
}

std::string HostModulesFolder(const std::string& hostFolder) { return hostFolder + "/Modules"; }

// Gives null when the library lacks the symbol. Fn must match the export's real signature, as the
// cast checks nothing.
template <class Fn>
Fn Export(void* library, const char* symbol) {
    return reinterpret_cast<Fn>(dlsym(library, symbol));
}

// Built on first use, and its entries are not removed here. The map has no lock, so loads must
// come from one thread at a time.
std::map<std::string, std::shared_ptr<LoadedModule>>& Cache() {
    static std::map<std::string, std::shared_ptr<LoadedModule>> cache;
    return cache;
}

}  // namespace

std::vector<std::string> ModuleFolders(const std::string& hostFolder) {
    std::vector<std::string> folders;
    if (!hostFolder.empty()) folders.push_back(HostModulesFolder(hostFolder));
    const std::string build = PADSIM_BUILD_MODULE_DIR;
    if (!build.empty() && (folders.empty() || build != folders.front())) folders.push_back(build);
    return folders;
}

// Tells only that a matching file is there; LoadModule can still fail on it.
bool ModuleExists(const std::string& name, const std::string& hostFolder) {
    return UsableName(name) && Locate(name, hostFolder).has_value();
}

std::shared_ptr<LoadedModule> LoadModule(const std::string& name, const std::string& hostFolder, std::string& error) {
    return LoadModule(name, hostFolder, true, error);
}

std::shared_ptr<LoadedModule> LoadModule(const std::string& name, const std::string& hostFolder, bool hostModules,
                                         std::string& error) {
    if (!UsableName(name)) {
        error = "module name '" + name + "' is refused: it must not hold a path separator or '..'";
        return nullptr;
    }
    // Said rather than passed over: a folder that brings its own module
    // would otherwise fly by the build's module of the name, or as passive
    // bodies, without a word.
    if (!hostModules && !hostFolder.empty()) {
        if (auto unchosen = FindLibrary(HostModulesFolder(hostFolder), "lib" + name + ".so")) {
            error = "module library " + *unchosen + " is not loaded: the host folder " + hostFolder +
                    " was found from where the file lies, and padsim runs a host folder's modules only when the "
                    "user names the folder (--root)";
            return nullptr;
        }
    }
    const std::string searched = hostModules ? hostFolder : std::string();
    const auto path = Locate(name, searched);
    if (!path) {
        error = "module library lib" + name + ".so not found; searched:";
        for (const auto& folder : ModuleFolders(searched)) error += " " + folder;
        return nullptr;
    }
    std::error_code ec;
    const std::string key = fs::weakly_canonical(*path, ec).string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    // Checked at every first load of a file, the build's modules included:
    // one rule for every library padsim runs.
    if (!LibraryTrusted(*path, error)) return nullptr;

    void* handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "module library " + *path + " does not load: " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    auto module = std::make_shared<LoadedModule>();
    module->name = name;
    module->path = *path;
    // Never closed: module objects, their static data and the function
    // pointers held by vessels must stay valid for the whole process.
    module->library = std::shared_ptr<void>(handle, [](void*) {});
    module->init = Export<OvcInitFn>(handle, "ovcInit");
    if (module->init == nullptr) {
        dlclose(handle);
        error = "module library " + *path + " has no ovcInit export";
        return nullptr;
    }
    module->exit = Export<OvcExitFn>(handle, "ovcExit");
    module->setClassCaps = Export<OvcSetClassCapsFn>(handle, "ovcSetClassCaps");
    module->loadState = Export<OvcLoadStateFn>(handle, "ovcLoadState");
    module->saveState = Export<OvcSaveStateFn>(handle, "ovcSaveState");
    module->timestep = Export<OvcTimestepFn>(handle, "ovcTimestep");
    module->animate = Export<OvcAnimateFn>(handle, "ovcAnimate");
    module->visualCreated = Export<OvcVisualFn>(handle, "ovcVisualCreated");
    module->visualDestroyed = Export<OvcVisualFn>(handle, "ovcVisualDestroyed");
    module->consumeBufferedKey = Export<OvcConsumeBufferedKeyFn>(handle, "ovcConsumeBufferedKey");
    module->consumeKey = Export<OvcConsumeKeyFn>(handle, "ovcConsumeKey");
    module->moduleVersion = Export<GetModuleVersionFn>(handle, "GetModuleVersion");
    Cache().emplace(key, module);
    return module;
}

}  // namespace sim
