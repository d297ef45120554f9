#pragma once
// The launcher's per-frame work and its keys, as the module's exports call
// them.

#include "OrbiterTypes.h"

class MultistageVessel;

// The time step: autopilot, lift-off, staging sequence, telemetry.
void LauncherTimestep(MultistageVessel& launcher, double simTime);

// J, F and P on key release; 1 when the key was taken.
int ConsumeLauncherKey(MultistageVessel& launcher, DWORD key, bool down, const char* keyState);
