#include "report/LauncherGuidance.h"

#include <sstream>

#include "padsim/ClassConfig.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/PathResolve.h"

namespace padsim::report {

namespace {

constexpr const char* launcherModule = "multistage";
constexpr const char* guidanceKeyword = "GUIDANCE_FILE";

// As the launcher reads its scenario lines: the keyword in any letter case
// at the start of the line, then the first blank-delimited word.
bool GuidanceWord(const std::string& line, std::string& word) {
    const std::string keyword = guidanceKeyword;
    if (line.size() < keyword.size() || !sim::EqualIgnoringCase(line.substr(0, keyword.size()), keyword)) return false;
    std::istringstream rest(line.substr(keyword.size()));
    return static_cast<bool>(rest >> word);
}

}  // namespace

bool FindLauncherGuidance(const std::string& scenarioPath, const std::string& hostFolder, LauncherGuidance& guidance,
                          std::string& error) {
    sim::Scenario scenario;
    if (!sim::ReadScenarioFile(scenarioPath, scenario, error)) return false;
    return FindLauncherGuidance(scenario, hostFolder, guidance, error);
}

bool FindLauncherGuidance(const sim::Scenario& scenario, const std::string& hostFolder, LauncherGuidance& guidance,
                          std::string& error) {
    guidance = LauncherGuidance{};
    const sim::ScenarioVessel* focus = nullptr;
    for (const sim::ScenarioVessel& v : scenario.vessels) {
        if (scenario.focus.empty() ? focus == nullptr : v.name == scenario.focus) focus = &v;
    }
    if (focus == nullptr) return true;
    guidance.vessel = focus->name;
    sim::ClassConfig config;
    if (!sim::ReadClassConfig(hostFolder, focus->className, config, error)) return false;
    guidance.launcher = sim::EqualIgnoringCase(config.module.value_or(focus->className), launcherModule);
    if (!guidance.launcher) return true;
    for (const std::string& line : focus->lines) {
        std::string word;
        // The launcher keeps the last such line it reads.
        if (GuidanceWord(line, word)) guidance.nameAsRead = word;
    }
    if (guidance.nameAsRead.empty()) return true;
    if (const auto found = sim::FindHostPath(hostFolder + "/" + guidance.nameAsRead)) guidance.path = *found;
    return true;
}

}  // namespace padsim::report
