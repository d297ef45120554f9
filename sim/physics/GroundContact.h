#pragma once
// The ground under a vessel: resting on its three touchdown points, and the
// forces of the points on a vessel that meets the ground.

#include <algorithm>
#include <array>
#include <cmath>

#include "Horizon.h"
#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

// A vessel meeting the ground with its points faster than this (m/s, along
// the local vertical) is destroyed: marked crashed and no longer flown. So is
// one whose reference point goes below the surface.
constexpr double kCrashSpeed = 10.0;

// Touchdown points as a spring and damper each: deflection 5 cm under the
// vessel's weight shared by three points, critically damped so that a
// vessel settles without bouncing off again; friction
// coefficients along the rolling direction (from the middle of p2 and p3
// toward p1) and across it, reached at a slip of 0.3 m/s (proportional
// below that, so a vessel slows to rest without chattering).
constexpr double kStaticDeflection = 0.05;  // m
constexpr double kDampingRatio = 1.0;
constexpr double kRollingFriction = 0.05;
constexpr double kSidewaysFriction = 0.8;
constexpr double kFrictionSlip = 0.3;  // m/s

// The plane of the touchdown points, vessel frame: up is the unit normal
// (p3 - p1) × (p2 - p1), forward the direction from the middle of p2 and p3
// toward p1 within the plane, height the distance between the plane and
// the reference point: a vessel stands that high on the ground, up being
// up. A plane declared on the upper side of the reference point (the
// tower's, at y = +23.65 with up +y, its mesh reaching down to -23.65)
// would bury the vessel if taken as lying under it; its distance is used
// all the same. Collinear points give up +y, forward +z.
struct TouchdownPlane {
    VECTOR3 up{0, 1, 0};
    VECTOR3 forward{0, 0, 1};
    double height = 0;  // m
};
TouchdownPlane TouchdownPlaneOf(const Vessel& vessel);

// Orientation of a vessel resting on its points at a place: the plane's up
// along the local vertical, its forward toward the heading (rad, clockwise
// from north). A proper rotation, as in Horizon.h.
MATRIX3 RestingOrientation(const TouchdownPlane& plane, const HorizonFrame& horizon, double heading);
// The heading of a vessel's touchdown forward direction.
double RestingHeading(const TouchdownPlane& plane, const MATRIX3& rotation, const HorizonFrame& horizon);

// Angular velocity (vessel frame, rad/s) of a body turning with Earth.
VECTOR3 EarthRotationInVessel(const MATRIX3& rotation);

// Sets the flight state of a landed vessel for a simulation time: on its
// points at its longitude, latitude and heading, turning with Earth.
void RestOnGround(const World& world, Vessel& vessel, double simTime);

// The forces of the touchdown points that are below the surface.
struct ContactForces {
    VECTOR3 force{};     // inertial frame, N
    VECTOR3 torque{};    // vessel frame, N m
    int pointsDown = 0;  // points below the surface
};
ContactForces TouchdownForces(const Vessel& vessel, double mass);

// The lowest touchdown point: its altitude (m) and its speed toward the
// ground (m/s, relative to the ground, positive downward).
struct LowestPoint {
    double altitude = 0;
    double descent = 0;
};
LowestPoint LowestPointOf(const Vessel& vessel);

// The lowest a touchdown point can be below the reference point, m. Inline:
// every frame of every flying body asks it (NearGround).
inline double TouchdownReach(const Vessel& vessel) {
    // One square root of the largest square: the root is correctly rounded
    // and keeps the order, so this is the largest of the three lengths.
    const std::array<VECTOR3, 3>& p = vessel.touchdownPoints;
    return std::sqrt(std::max(std::max(std::max(0.0, dotp(p[0], p[0])), dotp(p[1], p[1])), dotp(p[2], p[2])));
}

// Substep length (s) that keeps the contact springs and friction stable for
// this vessel's mass distribution.
double ContactStep(const Vessel& vessel);

}  // namespace sim::physics
