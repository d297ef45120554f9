#pragma once
// Files a vessel looks for that no configuration of the scenario names:
// the tower's mesh and light texture, fixed in its module, and the mesh a
// passive class's class file gives (of a vessel of the scenario, or of a
// part a launcher releases). Run warns of a missing one only when the
// vessel is made; check lists each, found or missing, beforehand.

#include <string>
#include <vector>

#include "check/Finding.h"
#include "check/LauncherModel.h"

namespace padsim::check {

struct LookedForFile {
    std::string what;      // "mesh Talvane/TalvaneOmbilic"
    std::string relative;  // "Meshes/Talvane/TalvaneOmbilic.msh", below the host folder
    std::string found;     // the file found; empty when missing
};

// What a vessel of the class, served by module (empty: a passive body),
// looks for.
std::vector<LookedForFile> FilesLookedFor(const std::string& hostFolder, const std::string& className,
                                          const std::string& module);

// The same for the classes of the parts a launcher releases, each class once.
std::vector<LookedForFile> PartFilesLookedFor(const std::string& hostFolder, const LauncherModel& model);

// One finding per file at line: a note when found, a warning when missing.
void AddLookedForFindings(const std::string& whose, const std::vector<LookedForFile>& files, int line,
                          Findings& findings);

}  // namespace padsim::check
