#pragma once
// The flight model behind the world: Earth, atmosphere, propulsion,
// aerodynamics, attitude, ground contact and orbits. Implemented under
// physics/; the rest of the engine calls only these functions.

#include "World.h"

namespace sim {

// Advances every live, not crashed vessel by dt seconds (substeps where
// accuracy needs them): thrust and propellant use, gravity, drag and lift,
// rotation, ground contact, navigation modes. Records liftoff, touchdown and
// crashed events; the last two give the vertical speed of the contact in
// their detail ("vertical speed 4.61 m/s"). Deterministic: the same world
// and dt give the same result.
void IntegrateFrame(World& world, double dt);

// Puts a vessel on its touchdown points at a place on the turning surface,
// at rest relative to the ground (heading clockwise from north).
void PlaceLanded(World& world, Vessel& vessel, double longitude, double latitude, double heading);

// The state as a VESSELSTATUS and back (rpos, rvel, vrot, arot, status and,
// when landed, vdata[0] = (longitude, latitude, heading)).
void StateToStatus(const World& world, const Vessel& vessel, VESSELSTATUS& status);
void StatusToState(World& world, Vessel& vessel, const VESSELSTATUS& status);

// Orientation as the scenario's AROT angles (rad) and back.
VECTOR3 RotationToArot(const MATRIX3& rotation);
MATRIX3 ArotToRotation(const VECTOR3& arot);

// Earth's rotation angle (rad) at a given MJD.
double EarthRotationAngle(double mjd);

// Makes the flight model's tables that are made once per process (the
// upper air's) now, rather than in the first frame that climbs above
// 86 km: a batch makes them before it forks its flights, which then start
// with them made instead of each making its own. Flies nothing.
void PrepareFlightModel();

}  // namespace sim
