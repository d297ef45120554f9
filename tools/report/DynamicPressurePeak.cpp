/*
 * Bounds the pressure by the remembered density and the present airspeed, measured against air
 * that turns with the Earth; each answer renews the memory.
 */
#include "report/DynamicPressurePeak.h"

#include <cmath>

#include "padsim/Earth.h"

namespace padsim::report {

std::optional<double> DynamicPressurePeak::Above(sim::Vessel& vessel, double highest) {
    const sim::FlightState& state = sim::CurrentState(vessel);
    const double altitude = std::sqrt(dotp(state.position, state.position)) - sim::physics::kEarthRadius;
    const VECTOR3 air = state.velocity - sim::physics::CorotatingVelocity(state.position);
    // With 0.4 kg/m³ remembered and 300 m/s, the bound is 18180 Pa: a highest of 20000 skips the
    // host.
    if (vessel_ == vessel.id && altitude >= densityAltitude_ - densityAltitudeSlack &&
        0.5 * density_ * densityBoundSlack * dotp(air, air) <= highest)
        return std::nullopt;
    const VESSEL& o = *vessel.object;
    const double q = o.GetDynPressure();
    vessel_ = vessel.id;
    densityAltitude_ = altitude;
    density_ = o.GetAtmDensity();
    return q;
}

}  // namespace padsim::report
