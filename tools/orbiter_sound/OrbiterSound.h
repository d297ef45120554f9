#pragma once
// padsim's stand-in for the OrbiterSound add-on. It plays nothing: it hands
// out one sound identifier per vessel and records every stock-sound
// replacement, so that a run's snapshot shows what the vessels asked for.
// padsim loads it (run --sound) before any vessel exists, as the simulator
// loads the add-on; vessel modules find it already loaded.

#include "OrbiterTypes.h"

#define ORBITER_SOUND_EXPORT extern "C" __attribute__((visibility("default")))

// The vessel's identifier, 0 to 59, the same on every call for one vessel;
// -1 for a handle that names no vessel, or once 60 vessels have one.
ORBITER_SOUND_EXPORT int GetVesselSoundID3(OBJHANDLE vessel);

// Records that the vessel holding identifier id replaces its stock sound
// number stock by file. Returns 1; 0, recording nothing, for an identifier
// that was never handed out or a missing file name.
ORBITER_SOUND_EXPORT int ReplaceStockOBSound3(int id, const char* file, int stock);

// For padsim's snapshot: the replacements in the order they were made.
ORBITER_SOUND_EXPORT int PadsimSoundRecordCount();
// 1 and the record's fields when index exists, else 0 with the outputs
// untouched. The texts stay valid until the library is unloaded.
ORBITER_SOUND_EXPORT int PadsimSoundRecord(int index, const char** vessel, int* id, const char** file, int* stock);

// Forgets every identifier and record, for a process that runs one world
// after another: handles of a finished world must not keep their numbers.
ORBITER_SOUND_EXPORT void PadsimSoundReset();
