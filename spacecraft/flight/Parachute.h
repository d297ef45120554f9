#pragma once
// The parachute's step in the time step.

#include "vessel/SpacecraftVessel.h"

namespace spacecraft {

// Deploys a requested chute (mesh and its drag), asks for the drop once the
// vessel is slow (below 10 m/s) and low (below 10 m) and has touched down,
// and drops a chute whose drop was asked for (meshes rebuilt, the vessel's
// own drag back).
void StepParachute(SpacecraftVessel& vessel);

}  // namespace spacecraft
