#pragma once
// A "target" armed before a stage lights: should the apoapsis pass the
// target in the coast between two stages, the cut-off fires on the dead
// engine and the ascent ends there, the next stage then lighting with no
// programme to steer or cut it. Check notes each target armed before a
// staging coast, with the times the staging plan gives at full thrust.

#include <vector>

#include "check/Finding.h"
#include "check/GuidanceCheck.h"
#include "check/LauncherModel.h"

namespace padsim::check {

struct StageIgnition {
    int stage = 0;         // 2, 3, ...
    double coastFrom = 0;  // s after lift-off: the stage below burns out
    double lightsAt = 0;   // s after lift-off
};

// The ignitions after a coast, at full thrust in vacuum, P counted as
// lift-off.
std::vector<StageIgnition> StagingCoasts(const LauncherModel& model);

// Notes at the guidance file's target lines.
void AddTargetCoastFindings(const std::vector<GuidanceLineReading>& program, const std::vector<StageIgnition>& coasts,
                            Findings& findings);

}  // namespace padsim::check
