#include "OrbitsReached.h"

#include <cmath>

#include "padsim/Earth.h"
#include "padsim/Orbit.h"
#include "report/FlightRecorder.h"

namespace padsim {

namespace {

// Whether the vessel's orbit is too small to be an orbit: its semi-major
// axis below the periapsis radius an orbit needs, by a margin far above
// rounding, so that its periapsis, never above the semi-major axis, cannot
// qualify. The energy costs a fraction of the apsides, which most vessels
// of a frame (debris, a launcher climbing) would otherwise pay every frame.
bool BelowOrbitEnergy(const sim::Vessel& vessel) {
    const sim::FlightState& s = vessel.state;
    const double r = std::sqrt(dotp(s.position, s.position));
    if (!(r > 0)) return false;
    const double energy = 0.5 * dotp(s.velocity, s.velocity) - sim::physics::kEarthGM / r;  // J/kg
    const double least = -sim::physics::kEarthGM / (2 * (sim::physics::kEarthRadius + report::orbitPeriapsisAltitude));
    return energy < least * (1 + 1e-6);
}

}  // namespace

const std::vector<const sim::Vessel*>& OrbitsReached::AfterFrame(const sim::World& world) {
    newly_.clear();
    reached_.Follow(world, [](const sim::Vessel&) { return static_cast<unsigned char>(0); });
    for (std::size_t i = 0; i < world.vessels.size(); ++i) {
        if (reached_[i]) continue;
        const sim::Vessel& v = *world.vessels[i];
        if (v.deleted || v.state.status != sim::FlightStatus::Flying || BelowOrbitEnergy(v)) continue;
        const sim::physics::Apsides apsides = sim::physics::ApsidesOf(v);
        if (apsides.bound && apsides.periapsisAltitude >= report::orbitPeriapsisAltitude) {
            reached_[i] = 1;
            newly_.push_back(&v);
        }
    }
    return newly_;
}

}  // namespace padsim
