#pragma once
// The launcher's per-frame work and its keys, as the module's exports call
// them.

#include "OrbiterTypes.h"
#include "multistage/StackState.h"

namespace multistage {

class MultistageVessel;
struct LauncherLines;

// Main-engine level above which the launcher leaves the pad.
constexpr double LiftoffLevel = 0.95;
// A tank holding less than this counts as empty, kg.
constexpr double EmptyTankMass = 1e-6;
// A booster delay at or below this ignites at lift-off, s.
constexpr double ZeroDelay = 1e-6;

// The time step: autopilot, lift-off, staging sequence, telemetry.
void LauncherTimestep(MultistageVessel& launcher, double simTime);

// Gives a launcher loaded in flight its flight fields at
// simulation time simTime (s): from the block's FLIGHT_TIME, SEQUENCER,
// SINCE_SEPARATION and TELEMETRY_TIME lines where it has them. Without them
// the sequencer state follows from the counters, the flight time restarts
// at the booster delay of the last group gone (0 when none has gone) so that
// the delays of the groups still on keep their meaning, the last separation
// is now, and the first telemetry line comes one second later. The scenario
// load calls it after the build.
void ResumeLauncherFlight(MultistageVessel& launcher, double simTime, const LauncherLines& lines);

// J, F and P on key release; 1 when the key was taken.
int ConsumeLauncherKey(MultistageVessel& launcher, DWORD key, bool down, const char* keyState);

}  // namespace multistage
