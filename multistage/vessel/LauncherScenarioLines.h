#pragma once
// The launcher's scenario lines, in the order a save writes them. The load
// (vessel/ScenarioState.cpp) reads exactly these; a line added there belongs
// here.

#include "ScenarioLineSpec.h"

namespace multistage {

inline constexpr ScenarioLineSpec LauncherScenarioLines[] = {
    {"CONFIG_FILE", "file", "", "",
     "the launcher configuration file, below the host folder (Config\\Multistage\\Demo.ini); one word: no blanks"},
    {"GUIDANCE_FILE", "file", "", "",
     "the guidance file the autopilot flies when P is pressed, below the host folder"},
    {"CONFIGURATION", "integer", "", "0", "0: on the pad; 1: in flight (written after lift-off)"},
    {"CURRENT_BOOSTER", "integer", "", "1", "the next booster group to leave; past the last: none left"},
    {"CURRENT_STAGE", "integer", "", "1", "the stage at the bottom of the stack"},
    {"CURRENT_PAYLOAD", "integer", "", "1", "the next payload to be released"},
    {"FAIRING", "integer", "", "0", "1: the fairing has gone, or there is none"},
};

}  // namespace multistage
