#pragma once
// Bodies at rest on the ground carried round with the Earth: a landed
// vessel that does not fire and a wreck are fixed to the turning sphere, so
// after the first frame their state is the Earth-fixed one turned by the
// Earth's angle (Vessel::rest), the same turn for every such body.

#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

// Places a landed vessel at its landed place at simTime (RestOnGround),
// from its Earth-fixed state when that still holds. earthToInertial is
// EarthToInertial(EarthAngle(world, simTime)).
void CarryLanded(const World& world, Vessel& vessel, double simTime, const MATRIX3& earthToInertial);

// A wreck stays where it hit, turning with the ground: placed at its
// longitude and latitude with its attitude turned by the frame's turn of
// the ground (earthTurn) the first time, from its Earth-fixed state after.
void CarryWreck(const World& world, Vessel& vessel, double simTime, const MATRIX3& earthTurn,
                const MATRIX3& earthToInertial);

// Whether the wreck's Earth-fixed state still holds, so that the frame can
// leave it behind (stale, carried only when asked for: CurrentState):
// true when nobody had its state since the flight model last left it, or
// what they left is what the flight model did. The world's earthAtFrameEnd
// must be set to this frame's end before anyone asks.
bool LeaveWreckBehind(const World& world, Vessel& vessel);

}  // namespace sim::physics
