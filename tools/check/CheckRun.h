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
// root: --root as given; empty, the folder above the file's Config folder,
// whose Modules/ then serves nothing (ReadThroughModule).
bool RunCheck(const std::string& file, const std::string& root, CheckResult& result, std::string& error);

// The launcher's records as its module read the file (for the diagram).
bool ReadLauncher(const std::string& file, const std::string& root, LauncherModel& model, std::string& error);

// The same in a host folder already found (a scenario's), whose Modules/
// serves classes only when hostModules is true.
bool RunCheckInHost(const std::string& file, const std::string& hostFolder, bool hostModules, CheckResult& result,
                    std::string& error);
bool ReadLauncherInHost(const std::string& file, const std::string& hostFolder, bool hostModules, LauncherModel& model,
                        std::string& error);

}  // namespace padsim::check
