/*
 * Binds the add-on's two routines at run time and holds one library reference for as long as their
 * pointers are kept. Connecting starts from an unbound kit and ends with both routines bound or
 * neither, so a replacement needs to test only its own pointer.
 */
#include "sound/SoundKit.h"

#include <dlfcn.h>

namespace talvane {

namespace {

// The add-on's library as the simulator loads it. RTLD_NOLOAD finds it only
// when it is already in the process, under its file name or its soname.
constexpr const char* AddonLibraryNames[] = {"libOrbiterSound.so", "OrbiterSound.so"};

void* FindLoadedAddon() {
    for (const char* name : AddonLibraryNames) {
        // A successful dlopen adds a reference even with RTLD_NOLOAD, so the handle found here
        // must be closed once.
        if (void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) return library;
    }
    return nullptr;
}

void Unbind(SoundKit& kit, const char* reason) {
    if (kit.library != nullptr) dlclose(kit.library);
    kit.library = nullptr;
    kit.getVesselSoundId = nullptr;
    kit.replaceStockSound = nullptr;
    kit.failure = reason;
}

}  // namespace

SoundKit::~SoundKit() {
    if (library != nullptr) dlclose(library);
}

int ConnectToOrbiterSoundDLL3(SoundKit& kit, OBJHANDLE vessel) {
    // Gives back the reference of an earlier connection before a new one is taken.
    Unbind(kit, "not connected");
    void* library = FindLoadedAddon();
    if (library == nullptr) {
        kit.failure = "OrbiterSound is not loaded";
        return -1;
    }
    // Stored before the lookups so that Unbind can close it if a routine is missing.
    kit.library = library;
    kit.getVesselSoundId = reinterpret_cast<GetVesselSoundIdFn>(dlsym(library, "GetVesselSoundID3"));
    kit.replaceStockSound = reinterpret_cast<ReplaceStockSoundFn>(dlsym(library, "ReplaceStockOBSound3"));
    if (kit.getVesselSoundId == nullptr || kit.replaceStockSound == nullptr) {
        Unbind(kit, "OrbiterSound lacks GetVesselSoundID3 or ReplaceStockOBSound3");
        return -1;
    }
    kit.failure = nullptr;
    return kit.getVesselSoundId(vessel);
}

int ReplaceStockSound3(SoundKit& kit, int soundId, const char* file, int stockSound) {
    if (kit.replaceStockSound == nullptr || file == nullptr) return 0;
    // This also stops the -1 of a failed connection.
    if (soundId < 0 || soundId >= SoundIdCount) return 0;
    return kit.replaceStockSound(soundId, file, stockSound);
}

}  // namespace talvane
