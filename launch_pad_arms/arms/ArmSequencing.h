#pragma once
// How the arms move and what the tower's effects do, frame by frame. Pure
// rules on the arm records; the vessel object makes the host calls.

#include "arms/ArmRecord.h"

namespace talvane {

// Travel rates in position units per second of simulation time: a Viz arm
// makes its full travel in 1 s, a Mach arm in 0.25 s.
constexpr double VizTravelRate = 1.0;
constexpr double MachTravelRate = 4.0;

// The focus vessel's main-engine level above which (strictly) the arms withdraw.
constexpr double WithdrawalEngineLevel = 0.5;
// The focus altitude (m) below which (strictly) the vent runs, and its level.
constexpr double VentCeilingAltitude = 20.0;
constexpr double VentRunningLevel = 0.3;

constexpr double TravelRateOf(int armIndex) {
    return armIndex < FirstArmOf(ArmGroup::Mach) ? VizTravelRate : MachTravelRate;
}

// Reverses one arm's travel: Retracted or Retracting start engaging, every
// other status (including unknown codes) starts retracting. The position
// stays where it is.
void ToggleArm(ArmRecord& arm);

// Toggles each arm of the group by its own status, so a mixed group
// splits: an engaged arm retracts while a retracted one engages.
void ToggleGroup(ArmSet& arms, ArmGroup group);

// Whether the arm is on its way to a limit: only then may a frame move it.
constexpr bool Travelling(const ArmRecord& arm) { return arm.status == Retracting || arm.status == Engaging; }

// One frame of travel of dt seconds. An arm already at its limit takes its
// rest status instead of moving, so it arrives in one frame and rests in
// the next. Returns true when the position moved, i.e. when the host's
// animation must be set to it; an arm that stays where it is (at rest, in
// the frame it takes its rest status, or in a frame of no time) is left
// alone.
bool AdvanceArm(ArmRecord& arm, double rate, double dt);

// Withdraws each group whose first arm is Engaged while the focus vessel's
// main engine is above the withdrawal level. Runs every frame, so a group
// re-engaged under a firing engine withdraws again the moment it arrives.
void WithdrawIfFiring(ArmSet& arms, double focusMainEngineLevel);

// Whether a group's first arm is Engaged, so that the focus vessel's
// engine can withdraw it: otherwise WithdrawIfFiring changes nothing.
bool WithdrawalArmed(const ArmSet& arms);

// The vent runs while Viz1 is engaged and the focus vessel is near the ground.
double VentLevel(const ArmSet& arms, double focusAltitude);

// Whether Viz1 is engaged, so that the focus altitude decides the vent.
bool VentMayRun(const ArmSet& arms);

// The light level to set, given the present level and the y component of
// the direction to the Sun in the tower's frame: on below the horizon,
// off above it. Returns false when the level is to be left as it is, which
// includes a Sun exactly on the horizon.
bool NextLightLevel(double level, double sunDirectionY, double& newLevel);

}  // namespace talvane
