#pragma once
// Drag, lift and rotational damping from the vessel's coefficients.

#include <cmath>

#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

// Angle of attack and sideslip of a vessel-frame airspeed vector (the
// vessel's velocity relative to the air): aoa = atan2(-vy, vz), positive
// with the air meeting the vessel from below its nose; slip = atan2(vx, vz).
// Both 0 at zero airspeed.
double AngleOfAttack(const VECTOR3& airspeed);
double SlipAngle(const VECTOR3& airspeed);

// Adds the lift at that airspeed and density, and its induced drag, to f
// (vessel frame, N); vessel.liftFunction must be set.
void AddLift(const Vessel& vessel, const VECTOR3& airspeed, double density, VECTOR3& f);

// Aerodynamic force (vessel frame, N) at an airspeed (vessel frame, m/s)
// and air density (kg/m³):
// - drag along each axis, F = -0.5 rho v|v| cw S, with cwX, cwY and the +z or
//   -z coefficient by the sign of vz, and the cross section seen along that
//   axis;
// - lift from the lift function of the angle of attack, over the reference
//   area crossSections.y (the planform a wing shows from above), at the
//   dynamic pressure of the airspeed's y-z part, perpendicular to it in the
//   y-z plane; with it the induced drag cL² / (π × wingAspect ×
//   wingEffectiveness) over the same area, against that airspeed.
// Inline, the drag (every substep of every vessel in the air asks it); the
// lift of a vessel with a lift function through AddLift.
inline VECTOR3 AerodynamicForce(const Vessel& vessel, const VECTOR3& v, double density) {
    if (density <= 0) return {0, 0, 0};
    const double half = 0.5 * density;
    const double cwZ = v.z > 0 ? vessel.cwZPositive : vessel.cwZNegative;
    VECTOR3 f{-half * v.x * std::fabs(v.x) * vessel.cwX * vessel.crossSections.x,
              -half * v.y * std::fabs(v.y) * vessel.cwY * vessel.crossSections.y,
              -half * v.z * std::fabs(v.z) * cwZ * vessel.crossSections.z};
    if (vessel.liftFunction) AddLift(vessel, v, density, f);
    return f;
}

// Rotational drag: each axis's rotation relative to the air (which turns
// with Earth) decays as I dω/dt = -0.5 rho |v| rotDrag size⁴ ω, the size (m)
// making rotDrag a plain number. Returns the decay rate per second of each
// axis, given the inverse of the moment of inertia on it (1/(kg m²)): the
// rotation step has those already, and a product costs less than a division.
// Inline: the rotation step asks it every substep of every turning vessel.
inline VECTOR3 RotationalDampingRates(const Vessel& vessel, double airspeed, double density,
                                      const VECTOR3& inverseInertia) {
    if (density <= 0 || airspeed <= 0) return {0, 0, 0};
    const double size2 = vessel.size * vessel.size;
    const double scale = 0.5 * density * airspeed * size2 * size2;
    auto rate = [&](double coefficient, double inverseMoment) {
        return inverseMoment > 0 && coefficient > 0 ? scale * coefficient * inverseMoment : 0.0;
    };
    return {rate(vessel.rotDrag.x, inverseInertia.x), rate(vessel.rotDrag.y, inverseInertia.y),
            rate(vessel.rotDrag.z, inverseInertia.z)};
}

}  // namespace sim::physics
