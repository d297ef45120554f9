#pragma once
// The files padsim is pointed at: the scenario, the host folder (--root) and
// the outputs. Each check gives false with one message saying what is wrong,
// before anything runs: a long run never fails at its end for a bad path.

#include <string>
#include <utility>
#include <vector>

namespace padsim {

// The scenario as given when it is a file; else, with a root, the same name
// below the root's Scenarios folder (".scn" added when missing).
bool ResolveScenario(const std::string& given, const std::string& root, std::string& path, std::string& error);

// --root when given (must be a folder), else the folder above the nearest
// folder named marker (letter case aside) that holds path, else the current
// folder.
bool ResolveRootAbove(const std::string& given, const std::string& path, const std::string& marker, std::string& root,
                      std::string& error);

// ResolveRootAbove for a scenario: the folder above its Scenarios folder.
bool ResolveRoot(const std::string& given, const std::string& scenarioPath, std::string& root, std::string& error);

// An output file: not a folder, and its folder exists and can be written.
bool CheckOutputPath(const std::string& option, const std::string& path, std::string& error);

// The modules take the program's path (root + "/padsim") in 256 characters
// and cut what does not fit, after which they find none of their files: such
// a root is refused rather than flown as empty vessels.
bool CheckHostFolderLength(const std::string& root, std::string& error);

// Two outputs named by one file (however spelt) would leave neither whole.
// outputs: (option, path) pairs; empty paths are not given.
bool CheckDistinctOutputs(const std::vector<std::pair<std::string, std::string>>& outputs, std::string& error);

}  // namespace padsim
