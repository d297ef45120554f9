#pragma once
// padsim check: one configuration file read through its module, and
// everything found about it.

#include <string>

#include "check/Finding.h"
#include "check/LauncherModel.h"
#include "check/ModuleReading.h"
#include "check/StagingPlan.h"

namespace padsim::check {

struct CheckResult {
    std::string file;  // as the user named it, for "file:line"
    ConfigKind kind = ConfigKind::Launcher;
    std::string hostFolder;
    std::string moduleName;
    Findings findings;    // by line, errors first within a line
    StagingPlan staging;  // launchers only
    int errors = 0;
    int warnings = 0;
};

// Reads the file through the module its sections call for and collects the
// findings. false with one message when the file cannot be checked at all.
bool RunCheck(const std::string& file, const std::string& root, CheckResult& result, std::string& error);

// The launcher's records as its module read the file (for the diagram).
bool ReadLauncher(const std::string& file, const std::string& root, LauncherModel& model, std::string& error);

}  // namespace padsim::check
