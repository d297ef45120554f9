/*
 * Turns a vessel-frame velocity into flow angles and adds lift and induced drag to the caller's
 * running force.
 */
#include "Aerodynamics.h"

#include <cmath>

#include "Earth.h"

namespace sim::physics {

// Positive when moving belly first: v.y = -3, v.z = 4 gives atan2(3, 4), about 0.64 rad.
double AngleOfAttack(const VECTOR3& v) { return (v.y == 0 && v.z == 0) ? 0 : std::atan2(-v.y, v.z); }
double SlipAngle(const VECTOR3& v) { return (v.x == 0 && v.z == 0) ? 0 : std::atan2(v.x, v.z); }

// Needs a non-null liftFunction; sideways speed v.x does not count.
void AddLift(const Vessel& vessel, const VECTOR3& v, double density, VECTOR3& f) {
    const double half = 0.5 * density;
    const double speed2 = v.y * v.y + v.z * v.z;
    if (speed2 > 0) {
        const double speed = std::sqrt(speed2);
        const double q = half * speed2;
        const double area = vessel.crossSections.y;
        const double cl = vessel.liftFunction(AngleOfAttack(v));
        const double lift = q * area * cl;
        // Perpendicular to the motion: v.y = -3, v.z = 4 puts 0.8 of the lift on y, 0.6 on z.
        f.y += lift * v.z / speed;
        f.z += lift * -v.y / speed;
        const double wing = kPi * vessel.wingAspect * vessel.wingEffectiveness;
        // A zero aspect or effectiveness gives no induced drag instead of dividing by zero.
        if (wing > 0) {
            const double induced = q * area * cl * cl / wing;
            f.y -= induced * v.y / speed;
            f.z -= induced * v.z / speed;
        }
    }
}

}  // namespace sim::physics
