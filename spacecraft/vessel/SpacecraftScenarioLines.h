#pragma once
// The spacecraft's scenario lines, in the order a save writes them; the load
// (ScenarioState.cpp) reads exactly these.

#include "ScenarioLineSpec.h"

namespace spacecraft {

inline constexpr ScenarioLineSpec SpacecraftScenarioLines[] = {
    {"CONFIGURATION", "integer", "", "0",
     "0: standing on its launch touchdown points; any other value: its landing points"},
    {"CURRENT_PAYLOAD", "integer", "", "0", "payloads already released"},
    {"SEQ", "n state position", "", "",
     "animation sequence n (from 0): its state (-2 stopped at 0, -1 running down, 1 running up, 2 stopped at 1) "
     "and its position, 0 to 1; one line per sequence"},
    {"CHUTE", "integer", "", "",
     "the parachute once it has left its bay: 2 deployment asked for, 3 deployed, 4 drop asked for, 5 dropped; "
     "no line: stowed (or no parachute)"},
};

}  // namespace spacecraft
