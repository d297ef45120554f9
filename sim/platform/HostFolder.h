#pragma once
// The host folder: the folder that holds Config/, Meshes/ and Scenarios/,
// where GetModuleFileNameA places the program. Each world has its own; the
// engine sets it when it loads a scenario.

#include <string>

#include "World.h"

namespace sim {

// A relative folder is made absolute against the current directory;
// trailing separators are dropped (the root stays "/"); empty means the
// current directory.
void SetHostFolder(World& world, const std::string& folder);

// The active world's host folder, or the current directory while no world
// is active or the active one has no folder yet: the folder of
// HostProgramPath.
std::string ActiveHostFolder();

// "<host folder>/padsim", the path GetModuleFileNameA reports: of the
// active world, or in the current directory while no world is active or
// the active one has no folder yet.
std::string HostProgramPath();

}  // namespace sim
