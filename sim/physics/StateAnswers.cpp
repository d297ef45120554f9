#include "StateAnswers.h"

#include "Earth.h"
#include "Linear.h"
#include "Orbit.h"
#include "SameBits.h"

namespace sim::physics {

Attitude AttitudeOfVessel(const Vessel& vessel) {
    struct Memo {
        bool valid = false;
        VECTOR3 position{};  // m from Earth's centre
        MATRIX3 rotation{};  // vessel frame -> inertial frame
        Attitude attitude;
    };
    static Memo memo;
    const FlightState& s = vessel.state;
    if (!memo.valid || !SameBits(memo.position, s.position) || !SameBits(memo.rotation, s.rotation)) {
        memo.attitude = AttitudeOf(s.rotation, HorizonAt(s.position));
        memo.position = s.position;
        memo.rotation = s.rotation;
        memo.valid = true;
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
