#pragma once
// The files padsim is pointed at: the scenario, the host folder (--root) and
// the outputs. Each check gives false with one message saying what is wrong,
// before anything runs: a long run never fails at its end for a bad path.

#include <string>
#include <utility>
#include <vector>

#include "padsim/World.h"

namespace padsim {

// The scenario as given when it is a file; else, with a root, the same name
// below the root's Scenarios folder (".scn" added when missing).
bool ResolveScenario(const std::string& given, const std::string& root, std::string& path, std::string& error);

// --root when given (must be a folder), else the folder above the nearest
// folder named marker (letter case aside) that holds path, else the current
// folder.
bool ResolveRootAbove(const std::string& given, const std::string& path, const std::string& marker, std::string& root,
                      std::string& error);

// The scenario of run and describe and its host folder: --root when given;
// else the folder above the scenario's Scenarios folder; else the current
// folder when it holds a Config folder. Without any of them the host folder
// is unknown, and the scenario is refused with a message naming --root
// (after a malformed scenario's own message): flown in the wrong folder,
// every class would fall back to a passive body.
bool ResolveScenarioAndRoot(const std::string& givenScenario, const std::string& givenRoot, std::string& scenario,
                            std::string& root, std::string& error);

// A hint that the host folder may be the wrong one, when most classes of the
// scenario's vessels have neither a class file nor a module there; empty
// otherwise.
std::string PassiveClassesHint(const sim::World& world, const std::string& root);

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
