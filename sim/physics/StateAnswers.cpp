#include "StateAnswers.h"

#include "Earth.h"
#include "Linear.h"
#include "Orbit.h"
#include "SameBits.h"

namespace sim::physics {

namespace {

// The attitude of one state. The autopilot asks for the pitch every frame
// and for heading and bank only while it rolls, so the pitch is made alone
// until the rest is asked for.
struct AttitudeMemo {
    bool valid = false;
    bool complete = false;  // heading and bank too
    VECTOR3 position{};     // m from Earth's centre
    MATRIX3 rotation{};     // vessel frame -> inertial frame
    Attitude attitude;
};
AttitudeMemo attitudeMemo;

// The memo, kept for the vessel's state as it is now.
AttitudeMemo& AttitudeMemoFor(const FlightState& s) {
    AttitudeMemo& memo = attitudeMemo;
    if (!memo.valid || !SameBits(memo.position, s.position) || !SameBits(memo.rotation, s.rotation)) {
        memo.position = s.position;
        memo.rotation = s.rotation;
        memo.attitude.pitch = PitchOf(s.rotation, HorizonUp(s.position));
        memo.complete = false;
        memo.valid = true;
    }
    return memo;
}

}  // namespace

double PitchOfVessel(const Vessel& vessel) { return AttitudeMemoFor(vessel.state).attitude.pitch; }

Attitude AttitudeOfVessel(const Vessel& vessel) {
    AttitudeMemo& memo = AttitudeMemoFor(vessel.state);
    if (!memo.complete) {
        memo.attitude = AttitudeOf(memo.rotation, HorizonAt(memo.position));
        memo.complete = true;
    }
    return memo.attitude;
}

AirState AirOfVessel(const Vessel& vessel) {
    struct Memo {
        bool valid = false;
        double altitude = 0;  // m
        AirState air;
    };
    static Memo memo;
    const double altitude = Norm(vessel.state.position) - kEarthRadius;
    if (!memo.valid || !SameBits(memo.altitude, altitude)) {
        memo.air = altitude > kAtmosphereTop ? AirState{} : StandardAtmosphere(altitude);
        memo.altitude = altitude;
        memo.valid = true;
    }
    return memo.air;
}

ELEMENTS ElementsOfVessel(const Vessel& vessel) {
    struct Memo {
        bool valid = false;
        VECTOR3 position{};  // m from Earth's centre
        VECTOR3 velocity{};  // m/s, inertial frame
        ELEMENTS elements{};
    };
    static Memo memo;
    const FlightState& s = vessel.state;
    if (!memo.valid || !SameBits(memo.position, s.position) || !SameBits(memo.velocity, s.velocity)) {
        memo.elements = ElementsOf(s.position, s.velocity);
        memo.position = s.position;
        memo.velocity = s.velocity;
        memo.valid = true;
    }
    return memo.elements;
}

}  // namespace sim::physics
