#include "sound/AddonLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace talvane {

#if defined(_WIN32)

void* FindLoadedAddonLibrary() { return GetModuleHandleA("OrbiterSound.dll"); }

void* AddonRoutine(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

// GetModuleHandleA takes no reference.
void ReleaseAddonLibrary(void*) {}

#else

// The add-on's library as padsim loads it, under its file name or its soname.
constexpr const char* AddonLibraryNames[] = {"libOrbiterSound.so", "OrbiterSound.so"};

void* FindLoadedAddonLibrary() {
    for (const char* name : AddonLibraryNames) {
        if (void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) return library;
    }
    return nullptr;
}

void* AddonRoutine(void* library, const char* name) { return dlsym(library, name); }

void ReleaseAddonLibrary(void* library) {
    if (library != nullptr) dlclose(library);
}

#endif

}  // namespace talvane
