#pragma once
// padsim check on a scenario: the scenario's own syntax, then every file its
// vessels name and every class they are of, each file checked as if given on
// its own, the findings grouped by file.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/Finding.h"

namespace padsim::check {

struct FileFindings {
    std::string file;  // as shown: the scenario as given, the others resolved
    std::string what;  // "scenario", "launcher configuration of DemoLauncher", ...
    Findings findings;
};

struct ScenarioCheckResult {
    std::string file;
    std::string hostFolder;
    std::vector<FileFindings> files;  // the scenario first, then in the order its vessels name them
    int errors = 0;
    int warnings = 0;
};

// false with one message when the host folder cannot be found; a scenario
// that does not parse is one error finding, not a failure.
bool CheckScenario(const std::string& file, const std::string& text, const std::string& root,
                   ScenarioCheckResult& result, std::string& error);

std::string ScenarioCheckText(const ScenarioCheckResult& result);
nlohmann::json ScenarioCheckJson(const ScenarioCheckResult& result);

}  // namespace padsim::check
