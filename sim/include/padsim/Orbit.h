#pragma once
// Earth-centred orbits of a state vector: the classical elements against
// Earth's equator and the heights of the apsides, for GetElements and the
// snapshot. Positions and velocities in the inertial frame of World.h.

#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

// Semi-major axis (m, negative when the orbit is open), eccentricity,
// inclination, longitude of the ascending node, longitude of periapsis and
// mean longitude (rad). Where an angle is undefined it is measured from the
// vernal equinox: the node of an equatorial orbit, the periapsis of a
// circular one.
ELEMENTS ElementsOf(const VECTOR3& position, const VECTOR3& velocity);

// The semi-major axis and eccentricity alone, to the bit as ElementsOf
// gives them, the angles left 0: what a judgement on the orbit's size (the
// launcher's cut-off) needs, without the angles' transcendental calls.
ELEMENTS SizeAndShapeOf(const VECTOR3& position, const VECTOR3& velocity);

// The state vector of a set of elements (the inverse of ElementsOf). On a
// hyperbola the mean anomaly L - omegab is taken in (-π, π], the wrapped
// angle keeping no count of turns.
void StateOf(const ELEMENTS& elements, VECTOR3& position, VECTOR3& velocity);

struct Apsides {
    bool bound = false;            // negative energy; false on a parabola or hyperbola
    double periapsisAltitude = 0;  // m above the 6371 km sphere
    double apoapsisAltitude = 0;   // m; +infinity when not bound
};
Apsides ApsidesOf(const VECTOR3& position, const VECTOR3& velocity);
Apsides ApsidesOf(const Vessel& vessel);

}  // namespace sim::physics
