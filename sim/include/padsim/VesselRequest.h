#pragma once
// What a new vessel is made from: its name and class, who asked for it, and
// its state or its scenario block.

#include <string>
#include <vector>

#include "OrbiterTypes.h"

namespace sim {

struct VesselRequest {
    std::string name;
    std::string className;
    std::string creator;  // the vessel whose callback asked for it; empty: the scenario
    // Exactly one of these: a state (VESSEL::Create) or the vessel's
    // scenario block lines.
    const VESSELSTATUS* status = nullptr;
    const std::vector<std::string>* scenarioLines = nullptr;
    // With scenarioLines: the file they come from and the line of each.
    std::string scenarioFile;
    const std::vector<int>* scenarioLineNumbers = nullptr;
};

}  // namespace sim
