#pragma once
// A vessel whose state is no longer a number (a part of 1e308 m, a date
// beyond any clock) cannot fly on: every frame after would spread the NaN
// and a save would write it. The flight model stops such a vessel at its
// last finite state and says so once.

#include <cmath>

#include "padsim/World.h"

namespace sim::physics {

// The name of the first field of the vessel's state, or of a tank's mass,
// that is not finite ("velocity.x", "propellant 2 mass"); null when all are.
const char* FirstNonFiniteField(const Vessel& vessel, int& tank);

// A save writes the turn rate in deg/s: one beyond a number there (1e308
// rad/s) would be saved as inf, which no load takes.
constexpr double kSavedDegreesPerRadian = 57.29577951308232;

// A sum is finite only when every term is: an infinity stays one (or meets
// its opposite and makes a NaN) and a NaN stays one. So one sum of the
// fields, an addition a field, answers the usual frame, and only a sum that
// is not finite (a field that is not, or finite fields too large to add)
// walks the fields to name one. The turn rate counts in the deg/s a save
// writes: the sum of its sizes there is finite only when each of them is.
// Added in a tree rather than in one chain, so that the additions need not
// wait for one another. Inline: every vessel's every frame asks it.
inline double FiniteSum(const VECTOR3& v) { return v.x + v.y + v.z; }

inline bool AllFinite(const Vessel& vessel) {
    const FlightState& s = vessel.state;
    const MATRIX3& r = s.rotation;
    const VECTOR3& w = s.angularVelocity;
    const double motion = FiniteSum(s.position) + FiniteSum(s.velocity);
    const double rotation = (r.m11 + r.m12 + r.m13) + (r.m21 + r.m22 + r.m23) + (r.m31 + r.m32 + r.m33);
    const double rest = (s.landedLongitude + s.landedLatitude + s.landedHeading) +
                        (std::fabs(w.x) + std::fabs(w.y) + std::fabs(w.z)) * kSavedDegreesPerRadian;
    double tanks = 0;
    for (const Propellant& p : vessel.propellants) tanks += p.mass;
    return std::isfinite((motion + rotation) + (rest + tanks));
}

// StopNonFinite for a vessel that is not all finite.
void StopNamedNonFinite(World& world, Vessel& vessel, const FlightState& before, double time);

// Puts back the state of the frame's start (its tanks' masses that are not
// finite become 0), stops the vessel's flight for good and warns, naming
// the vessel, the time and the field.
inline void StopNonFinite(World& world, Vessel& vessel, const FlightState& before, double time) {
    if (AllFinite(vessel)) [[likely]]
        return;
    StopNamedNonFinite(world, vessel, before, time);
}

// A vessel a module made from a state that is not finite (a release offset
// or spin of 1e308): its position and velocity that are not are its
// creator's (or the Earth's surface below nothing: the origin's, when it
// has none), its turn rate that is not is 0, and the user hears which.
void SettleCreatedState(World& world, Vessel& vessel, const Vessel* creator);

}  // namespace sim::physics
