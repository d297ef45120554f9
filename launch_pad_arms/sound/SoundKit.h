#pragma once
// The tower's client kit for the OrbiterSound add-on. The add-on is
// optional: the kit binds it only when the simulator has already loaded
// it, never loads it itself, and without it every call does nothing.
//
// The binding lives in the vessel object (one kit per vessel), so the
// module keeps no module-wide state.

#include "OrbiterTypes.h"

namespace talvane {

// Identifiers the add-on hands out: one per vessel, 0 to 59.
constexpr int SoundIdCount = 60;

// The add-on's exports.
using GetVesselSoundIdFn = int (*)(OBJHANDLE vessel);
using ReplaceStockSoundFn = int (*)(int soundId, const char* file, int stockSound);

struct SoundKit {
    SoundKit() = default;
    SoundKit(const SoundKit&) = delete;
    SoundKit& operator=(const SoundKit&) = delete;
    ~SoundKit();  // gives back the library reference taken when binding

    void* library = nullptr;  // the already loaded add-on (sound/AddonLibrary.h)
    GetVesselSoundIdFn getVesselSoundId = nullptr;
    ReplaceStockSoundFn replaceStockSound = nullptr;
    // The kit's own log: why the add-on is not used, null once connected.
    // Nothing is shown to the user; a missing add-on is not an error.
    const char* failure = "not connected";
};

// Binds the add-on if it is loaded and complete, then asks it for the
// vessel's identifier. -1 when the add-on is absent or lacks a routine.
int ConnectToOrbiterSoundDLL3(SoundKit& kit, OBJHANDLE vessel);

// Hands a replacement of one stock sound to the add-on. Does nothing and
// returns 0 unless the add-on is bound, soundId is 0 to 59 and a file is
// given; otherwise returns what the add-on answers.
int ReplaceStockSound3(SoundKit& kit, int soundId, const char* file, int stockSound);

}  // namespace talvane
