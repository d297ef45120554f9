#pragma once
// The launcher's staging steps as the staging sequence flies them, worked
// out in vacuum at full thrust: the booster groups burn together with stage
// 1 from lift-off (each group from its BurnDelay on) and leave one by one as
// each group runs dry; stage 1 then burns what it has left; each later stage
// ignites once the stage below and its interstage piece have gone and burns
// its whole tank. The fairing is carried to the end, since when it goes is
// the guidance file's choice; the payloads stay on, as the sequence releases
// them only after the last stage.

#include <string>
#include <vector>

#include "check/LauncherModel.h"

namespace padsim::check {

inline constexpr double standardGravity = 9.80665;  // m/s²

struct StagingStep {
    std::string label;            // "booster group 1 + stage 1", "stage 2"
    double ignitionMass = 0;      // kg, at the start of the step
    double burnoutMass = 0;       // kg, at its end, before anything is dropped
    double thrust = 0;            // N, vacuum, at the start of the step
    double isp = 0;               // m/s, effective exhaust speed over the step
    double burnTime = 0;          // s
    double deltaV = 0;            // m/s, vacuum
    double thrustToWeight = 0;    // at the start of the step, against standard gravity
    double cumulativeDeltaV = 0;  // m/s, this step and all before
};

struct StagingPlan {
    std::vector<StagingStep> steps;
    double liftOffMass = 0;    // kg
    double liftOffThrust = 0;  // N: booster groups igniting at lift-off and stage 1
    // The sequence waits for ever at this step: a booster group or stage
    // below the last that has propellant but cannot burn it (no thrust or no
    // burn time). Empty when the sequence runs through.
    std::string stalledAt;
    // Where the times stop advancing: a burn delay or burn time so large
    // that adding a burn to it changes nothing ("booster group 1 (1e+17 s
    // after lift-off)"). The plan ends there. Empty when they advance.
    std::string timesStopAt;
};

StagingPlan PlanStaging(const LauncherModel& model);

// Whether a part's thruster burns its tank: thrust, propellant and an isp.
bool Burns(double thrust, double isp, double fuelMass);

}  // namespace padsim::check
