#pragma once
// Reads a spacecraft's configuration file, found from the vessel's name.
// Nothing is reported: a missing file, section or key gives its default.

#include <cstddef>

#include "animation/AnimationRecords.h"
#include "config/SpacecraftConfig.h"

namespace spacecraft {

// host folder + "Config\Spacecraft\" + vesselName + ".ini". A name that holds
// a path separator, or a path that does not fit, gives the empty path: such
// a vessel is built from the defaults rather than from a file elsewhere or
// from a cut name. Returns whether a path was made.
bool MakeConfigPath(const char* vesselName, char* path, std::size_t pathSize);

// The file of the vessel's name when it exists; else the file of its class's
// name when that exists; else the vessel's path as MakeConfigPath makes it.
// A host renames a vessel whose name is taken (the second DemoSat released
// becomes DemoSat_2), and the vessel would then be built from the defaults:
// a payload class named after its configuration keeps that configuration.
// Returns whether a path was made.
bool FindConfigPath(const char* vesselName, const char* className, char* path, std::size_t pathSize);

// Reads the file at path (the empty path reads nothing) into config and the
// sequences and components into animation. The lift points are read and
// finished; binding them to a slot is the caller's. Indices the file gives
// are checked here: a component whose SEQ names no sequence read is left out,
// group entries beyond the pool and negative ones are dropped, and a FOCUS
// that names no payload becomes kNoFocusPayload.
void ReadConfig(const char* path, SpacecraftConfig& config, AnimationSet& animation);

// Appends the groups of a GROUPS list to the pool; returns how many it
// appended.
int AppendGroupList(const char* list, AnimationSet& animation);

}  // namespace spacecraft
