/*
 * Finds the field of a vessel that is not finite, and either halts the vessel or repairs it.
 * During flight, a field named by the walk leads to Stop, which puts back the state from before
 * the frame and warns. A newly made vessel goes through SettleCreatedState instead, which replaces
 * just the quantities that are not finite and lists them in one warning.
 */
#include "FiniteState.h"

#include <cmath>
#include <cstdio>

namespace sim::physics {

namespace {

bool Finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// 1e307 rad/s is finite, but times 57.3 it is about 5.7e308, past the largest double (about
// 1.8e308), so it becomes infinite here and is caught.
VECTOR3 SavedTurnRate(const VECTOR3& w) { return w * kSavedDegreesPerRadian; }

const char* NonFiniteOf(const VECTOR3& v, const char* x, const char* y, const char* z) {
    if (!std::isfinite(v.x)) return x;
    if (!std::isfinite(v.y)) return y;
    if (!std::isfinite(v.z)) return z;
    return nullptr;
}

// The walk, apart from the sum: inlined together, the fields were loaded
// and kept for the walk ahead of the sum, which cost more than the sum.
[[gnu::cold, gnu::noinline]] const char* NamedNonFiniteField(const Vessel& vessel, int& tank) {
    const FlightState& s = vessel.state;
    if (const char* f = NonFiniteOf(s.position, "position.x", "position.y", "position.z")) return f;
    if (const char* f = NonFiniteOf(s.velocity, "velocity.x", "velocity.y", "velocity.z")) return f;
    const MATRIX3& r = s.rotation;
    for (double m : {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33}) {
        if (!std::isfinite(m)) return "rotation";
    }
    if (const char* f = NonFiniteOf(SavedTurnRate(s.angularVelocity), "angularVelocity.x", "angularVelocity.y",
                                    "angularVelocity.z"))
        return f;
    if (!std::isfinite(s.landedLongitude) || !std::isfinite(s.landedLatitude) || !std::isfinite(s.landedHeading)) {
        return "landed place";
    }
    for (std::size_t i = 0; i < vessel.propellants.size(); ++i) {
        if (!std::isfinite(vessel.propellants[i].mass)) {
            // Counted from 1, because 0 tells the caller that no tank is to blame.
            tank = static_cast<int>(i) + 1;
            return "propellant mass";
        }
    }
    return nullptr;
}

}  // namespace

// Null can also follow a failed AllFinite: two fields of 1.7e308 overflow the sum, yet the walk
// finds each of them finite.
const char* FirstNonFiniteField(const Vessel& vessel, int& tank) {
    tank = 0;
    if (AllFinite(vessel)) [[likely]]
        return nullptr;
    return NamedNonFiniteField(vessel, tank);
}

namespace {

[[gnu::cold, gnu::noinline]] void Stop(World& world, Vessel& vessel, const FlightState& before, double time,
                                       const char* field, int tank) {
    char text[160];
    if (tank > 0) {
        std::snprintf(text, sizeof text, " (tank %d)", tank);
    } else {
        text[0] = '\0';
    }
    // Copied out now because text is reused below for the time.
    const std::string what = std::string(field) + text;
    vessel.state = before;
    // The saved state holds no tank masses, so these cannot be put back: a finite mass keeps what
    // the frame left in it, and the others become 0.
    for (Propellant& p : vessel.propellants) {
        if (!std::isfinite(p.mass)) p.mass = 0;
    }
    vessel.stopped = true;
    // Keeps a resting body from being carried on from an Earth-fixed copy made before the stop.
    vessel.rest.valid = false;
    std::snprintf(text, sizeof text, "%.2f", time);
    // The state put back may itself not be finite, so the message claims it was kept only when its
    // position and velocity are.
    const bool startFinite = Finite(before.position) && Finite(before.velocity);
    Warn(world, vessel.name + ": stopped at " + text + " s: its " + what + " is no longer a finite number" +
                    (startFinite ? "; it stays as it was at the frame's start" : "") +
                    " (a value beyond what the flight can take: a size, mass, thrust or date?)");
}

}  // namespace

// Does nothing when the walk names no field, so a sum that merely overflowed does not stop the
// vessel.
void StopNamedNonFinite(World& world, Vessel& vessel, const FlightState& before, double time) {
    int tank = 0;
    if (const char* field = NamedNonFiniteField(vessel, tank)) Stop(world, vessel, before, time, field, tank);
}

void SettleCreatedState(World& world, Vessel& vessel, const Vessel* creator) {
    FlightState& s = vessel.state;
    // A creator left behind as a wreck has an out-of-date state until asked for; this must come
    // before its fields are read below.
    if (creator != nullptr) CurrentState(*creator);
    const std::string whose = creator != nullptr ? creator->name + "'s" : std::string("0");
    std::string settled;
    // Builds a list such as "position (now 0), turn rate (now 0)".
    const auto note = [&](const char* name, const std::string& now) {
        settled += (settled.empty() ? "" : ", ") + std::string(name) + " (now " + now + ")";
    };
    if (!Finite(s.position)) {
        s.position = creator != nullptr ? creator->state.position : VECTOR3{0, 0, 0};
        note("position", whose);
    }
    if (!Finite(s.velocity)) {
        s.velocity = creator != nullptr ? creator->state.velocity : VECTOR3{0, 0, 0};
        note("velocity", whose);
    }
    if (!Finite(SavedTurnRate(s.angularVelocity))) {
        s.angularVelocity = VECTOR3{0, 0, 0};
        note("turn rate", "0");
    }
    // One bad element replaces the whole matrix, since a mix of elements from two attitudes would
    // generally not be a rotation.
    const MATRIX3& r = s.rotation;
    bool rotationFinite = true;
    for (double m : {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33}) rotationFinite &= std::isfinite(m);
    if (!rotationFinite) {
        s.rotation = creator != nullptr ? creator->state.rotation : MATRIX3{1, 0, 0, 0, 1, 0, 0, 0, 1};
        note("attitude", creator != nullptr ? whose : std::string("level"));
    }
    if (settled.empty()) return;
    Warn(world, vessel.name +
                    ": made with a state beyond what the flight can take (a release offset, speed or spin "
                    "of 1e308?): " +
                    settled);
}

}  // namespace sim::physics
