/*
 * Binds a vessel's kit to the sound add-on's two routines and passes stock sound replacements
 * through them. Connecting comes first: ConnectToOrbiterSoundDLL3 fills the kit's pointers, and
 * ReplaceStockSound3 returns 0 while its routine is null. Each connect drops the earlier binding
 * before it looks for the add-on again.
 */
#include "sound/SoundKit.h"

#include "sound/AddonLibrary.h"

namespace talvane {

namespace {

// The reason is kept as a bare pointer, so it must outlive the kit; the callers here pass string
// literals.
void Unbind(SoundKit& kit, const char* reason) {
    ReleaseAddonLibrary(kit.library);
    kit.library = nullptr;
    kit.getVesselSoundId = nullptr;
    kit.replaceStockSound = nullptr;
    kit.failure = reason;
}

}  // namespace

SoundKit::~SoundKit() { ReleaseAddonLibrary(library); }

int ConnectToOrbiterSoundDLL3(SoundKit& kit, OBJHANDLE vessel) {
    Unbind(kit, "not connected");
    void* library = FindLoadedAddonLibrary();
    if (library == nullptr) {
        kit.failure = "OrbiterSound is not loaded";
        return -1;
    }
    // Stored before the lookups, so that the Unbind below gives the reference back when a routine
    // is missing.
    kit.library = library;
    kit.getVesselSoundId = reinterpret_cast<GetVesselSoundIdFn>(AddonRoutine(library, "GetVesselSoundID3"));
    kit.replaceStockSound = reinterpret_cast<ReplaceStockSoundFn>(AddonRoutine(library, "ReplaceStockOBSound3"));
    if (kit.getVesselSoundId == nullptr || kit.replaceStockSound == nullptr) {
        Unbind(kit, "OrbiterSound lacks GetVesselSoundID3 or ReplaceStockOBSound3");
        return -1;
    }
    kit.failure = nullptr;
    return kit.getVesselSoundId(vessel);
}

int ReplaceStockSound3(SoundKit& kit, int soundId, const char* file, int stockSound) {
    if (kit.replaceStockSound == nullptr || file == nullptr) return 0;
    if (soundId < 0 || soundId >= SoundIdCount) return 0;
    return kit.replaceStockSound(soundId, file, stockSound);
}

}  // namespace talvane
