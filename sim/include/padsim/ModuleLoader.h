#pragma once
// Vessel module libraries: lib<name>.so, looked up in the host folder's
// Modules/ and then in the folder where the build puts the modules, loaded
// once per process and kept loaded (modules keep module-wide data that
// their vessels share).
//
// The cache of loaded libraries is the process's, not a world's: the
// loader hands every caller of the same file the same library with the same
// static data whichever world asks, and a library cannot be closed while
// any world may still hold its objects or function pointers. What a world
// owns of a module is what its vessels hold (Vessel::module).

#include <memory>
#include <string>
#include <vector>

#include "ModuleAPI.h"

namespace sim {

struct LoadedModule {
    std::string name;               // as the class names it
    std::string path;               // the library loaded
    std::shared_ptr<void> library;  // dlopen handle; never closed while the process runs
    OvcInitFn init = nullptr;
    OvcExitFn exit = nullptr;
    OvcSetClassCapsFn setClassCaps = nullptr;
    OvcLoadStateFn loadState = nullptr;
    OvcSaveStateFn saveState = nullptr;
    OvcTimestepFn timestep = nullptr;
    OvcAnimateFn animate = nullptr;
    OvcVisualFn visualCreated = nullptr;
    OvcVisualFn visualDestroyed = nullptr;
    OvcConsumeBufferedKeyFn consumeBufferedKey = nullptr;
    OvcConsumeKeyFn consumeKey = nullptr;
    GetModuleVersionFn moduleVersion = nullptr;
};

// The folders searched for a module, in order: the host folder's Modules/
// (none with an empty host folder) and the build's module folder.
std::vector<std::string> ModuleFolders(const std::string& hostFolder);

// The module of that name, or null with error naming the library and every
// folder searched (missing library), the library and the loader's message
// (it does not load), or the missing ovcInit. A name holding a path
// separator or ".." is refused: a module name is a name, not a path. A
// library that others could have written, or that lies in a folder they
// could change, is refused before it is opened (LibraryTrust.h).
std::shared_ptr<LoadedModule> LoadModule(const std::string& name, const std::string& hostFolder, std::string& error);

// The same, with the host folder's Modules/ searched only when hostModules
// is true (World::hostModules): otherwise only the build's module folder,
// and a library of that name in the host folder's Modules/ is an error that
// names it rather than a module silently passed over.
std::shared_ptr<LoadedModule> LoadModule(const std::string& name, const std::string& hostFolder, bool hostModules,
                                         std::string& error);

// Whether a library of that name exists in one of the folders (no loading).
bool ModuleExists(const std::string& name, const std::string& hostFolder);

}  // namespace sim
