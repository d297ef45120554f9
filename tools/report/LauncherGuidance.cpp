/*
 * Finds the guidance file of the vessel in focus, narrowing step by step: scenario, vessel, class,
 * launcher lines, file on disk. The search stops with true at the first step that has nothing to
 * offer, leaving the later fields at their defaults; false is kept for a scenario or class that
 * cannot be read.
 */
#include "report/LauncherGuidance.h"

#include <vector>

#include "multistage/LauncherLines.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/ClassConfig.h"
#include "padsim/PathResolve.h"

namespace padsim::report {

namespace {

constexpr const char* launcherModule = "multistage";

}  // namespace

bool FindLauncherGuidance(const std::string& scenarioPath, const std::string& hostFolder, LauncherGuidance& guidance,
                          std::string& error) {
    sim::Scenario scenario;
    if (!sim::ReadScenarioFile(scenarioPath, scenario, error)) return false;
    return FindLauncherGuidance(scenario, hostFolder, guidance, error);
}

bool FindLauncherGuidance(const sim::Scenario& scenario, const std::string& hostFolder, LauncherGuidance& guidance,
                          std::string& error) {
    // Clears what an earlier call left in a reused result.
    guidance = LauncherGuidance{};
    const sim::ScenarioVessel* focus = nullptr;
    for (const sim::ScenarioVessel& v : scenario.vessels) {
        // With no focus named, the first vessel is taken; otherwise the name must match exactly,
        // and the last match wins.
        if (scenario.focus.empty() ? focus == nullptr : v.name == scenario.focus) focus = &v;
    }
    if (focus == nullptr) return true;
    guidance.vessel = focus->name;
    sim::ClassConfig config;
    if (!sim::ReadClassConfig(hostFolder, focus->className, config, error)) return false;
    // A class that names no module is served by the one bearing its own name.
    guidance.launcher = sim::EqualIgnoringCase(config.module.value_or(focus->className), launcherModule);
    if (!guidance.launcher) return true;
    // The block read by the launcher's own line table, as the module reads it.
    multistage::LauncherLines lines;
    std::vector<multistage::LineProblem> problems;
    for (const std::string& line : focus->lines) multistage::ReadLauncherLine(line.c_str(), lines, problems);
    guidance.nameAsRead = lines.guidanceFile;
    if (guidance.nameAsRead.empty()) return true;
    // When nothing is found, path stays empty beside a filled nameAsRead, which tells a missing
    // file from no GUIDANCE_FILE.
    if (const auto found = sim::FindInHostFolder(hostFolder, guidance.nameAsRead)) guidance.path = *found;
    return true;
}

}  // namespace padsim::report
