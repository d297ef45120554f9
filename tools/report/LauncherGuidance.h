#pragma once
// The guidance file of a launcher in a scenario: the vessel that has the
// focus at the start, whether the launcher module serves it, and the file
// its GUIDANCE_FILE line names, found below the host folder as the
// launcher opens it. Read from the scenario and class files alone, so no
// module is loaded to learn it.

#include <string>

#include "padsim/ScenarioFile.h"

namespace padsim::report {

struct LauncherGuidance {
    std::string vessel;      // in focus at the start
    bool launcher = false;   // served by the launcher module
    std::string nameAsRead;  // GUIDANCE_FILE's word, empty when none
    std::string path;        // the file on this machine, empty when not found
};

// false with "file:line: expected ..." when the scenario or a class file
// cannot be read.
bool FindLauncherGuidance(const std::string& scenarioPath, const std::string& hostFolder, LauncherGuidance& guidance,
                          std::string& error);

// The same for a scenario already read.
bool FindLauncherGuidance(const sim::Scenario& scenario, const std::string& hostFolder, LauncherGuidance& guidance,
                          std::string& error);

}  // namespace padsim::report
