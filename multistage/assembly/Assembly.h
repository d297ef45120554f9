#pragma once
// The build of the launcher into one host vessel and the redrawing after a
// separation.

#include "vessel/MultistageVessel.h"

namespace multistage {

// Build constants.
inline constexpr double ReferencePressure = 101400.0;      // Pa
inline constexpr double BoosterFlameLengthFactor = 10.0;   // × flame width
inline constexpr double StageFlameLength = 8.0;            // m
inline constexpr double StageFlameWidth = 1.0;             // m, without engine positions
inline constexpr double SizeFactor = 1.1;                  // × half the stack length
inline constexpr double FirstStageAttitudeFactor = 0.174;  // × stage 1 thrust
inline constexpr double AttitudeInertiaFactor = 0.087;     // × mass × inertia per unit mass
inline constexpr double AttitudeIspFactor = 1000000.0;     // × the current stage's isp
// None for the attitude thrusters: their thrust does not depend on the air,
// which the autopilot's memo of their thrust relies on.
inline constexpr double AttitudeReferenceIsp = 0.0;
inline constexpr double TouchdownSpread = 10.0;  // m

// Thrust of each attitude thruster of one axis, N: the configured value, or
// for a negative one mass × 0.087 × the axis's inertia per unit mass.
double AxisThrust(double configured, double mass, double inertiaPerMass);

}  // namespace multistage
