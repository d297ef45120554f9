#pragma once
// Declaring the spacecraft to the host.

#include "vessel/SpacecraftVessel.h"

namespace spacecraft {

// Every physical property, the docks and the exhaust references, once at
// construction. Adds no mesh.
void SetConfiguration(SpacecraftVessel& vessel);

// Declares the landing triple (landing true) or the launch triple.
void SelectTouchdownPoints(SpacecraftVessel& vessel, bool landing);

// The meshes the vessel shows: the main mesh first (index 0, which the
// animations transform), with its cockpit visibility as configured, then
// the payloads still on board. A deployed parachute stays shown: while its
// drag acts, its mesh is there too.
void RebuildMeshes(SpacecraftVessel& vessel);

// The empty mass with the payloads still on board, kg.
double EmptyMassWithPayloads(const SpacecraftVessel& vessel);

}  // namespace spacecraft
