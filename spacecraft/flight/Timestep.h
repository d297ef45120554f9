#pragma once
// What a spacecraft does each frame and on key releases.

#include "VesselAPI.h"
#include "vessel/SpacecraftVessel.h"

namespace spacecraft {

// In order: the switch to the landing points after launch, a waiting
// jettison request, the parachute, the landing aid, sequence progress at
// sim time t (s).
void Timestep(SpacecraftVessel& vessel, double t);

// Acts on key releases only: P for the parachute, J for the jettison, then
// the sequence keys. Returns 1 when a key was acted on, else 0. keyState may
// be null (no key held).
int ConsumeBufferedKey(SpacecraftVessel& vessel, DWORD key, bool down, const char* keyState);

}  // namespace spacecraft
