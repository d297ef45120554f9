#pragma once
// The host folder: the folder that holds Config/, Meshes/ and Scenarios/,
// where GetModuleFileNameA places the program. The engine sets it when it
// loads a scenario; until then it is the current directory at first use.

#include <string>

namespace sim {

// A relative folder is made absolute against the current directory;
// trailing separators are dropped (the root stays "/"); empty means the
// current directory.
void SetHostFolder(const std::string& absoluteFolder);
const std::string& HostFolder();

// "<host folder>/padsim", the path GetModuleFileNameA reports.
const std::string& HostProgramPath();

}  // namespace sim
