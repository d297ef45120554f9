#include "FiniteState.h"

#include <cmath>
#include <cstdio>

namespace sim::physics {

namespace {

bool Finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const char* NonFiniteOf(const VECTOR3& v, const char* x, const char* y, const char* z) {
    if (!std::isfinite(v.x)) return x;
    if (!std::isfinite(v.y)) return y;
    if (!std::isfinite(v.z)) return z;
    return nullptr;
}

}  // namespace

const char* FirstNonFiniteField(const Vessel& vessel, int& tank) {
    const FlightState& s = vessel.state;
    tank = 0;
    if (const char* f = NonFiniteOf(s.position, "position.x", "position.y", "position.z")) return f;
    if (const char* f = NonFiniteOf(s.velocity, "velocity.x", "velocity.y", "velocity.z")) return f;
    const MATRIX3& r = s.rotation;
    for (double m : {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33}) {
        if (!std::isfinite(m)) return "rotation";
    }
    if (const char* f = NonFiniteOf(s.angularVelocity, "angularVelocity.x", "angularVelocity.y", "angularVelocity.z"))
        return f;
    if (!std::isfinite(s.landedLongitude) || !std::isfinite(s.landedLatitude) || !std::isfinite(s.landedHeading)) {
        return "landed place";
    }
    for (std::size_t i = 0; i < vessel.propellants.size(); ++i) {
        if (!std::isfinite(vessel.propellants[i].mass)) {
            tank = static_cast<int>(i) + 1;
            return "propellant mass";
        }
    }
    return nullptr;
}

void StopNonFinite(World& world, Vessel& vessel, const FlightState& before, double time) {
    int tank = 0;
    const char* field = FirstNonFiniteField(vessel, tank);
    if (field == nullptr) return;
    char text[160];
    if (tank > 0) {
        std::snprintf(text, sizeof text, " (tank %d)", tank);
    } else {
        text[0] = '\0';
    }
    const std::string what = std::string(field) + text;
    vessel.state = before;
    for (Propellant& p : vessel.propellants) {
        if (!std::isfinite(p.mass)) p.mass = 0;
    }
    vessel.stopped = true;
    vessel.rest.valid = false;
    std::snprintf(text, sizeof text, "%.2f", time);
    const bool startFinite = Finite(before.position) && Finite(before.velocity);
    Warn(world, vessel.name + ": stopped at " + text + " s: its " + what + " is no longer a finite number" +
                    (startFinite ? "; it stays as it was at the frame's start" : "") +
                    " (a value beyond what the flight can take: a size, mass, thrust or date?)");
}

}  // namespace sim::physics
