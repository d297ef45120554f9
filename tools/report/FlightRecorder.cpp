#include "report/FlightRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "api/HostCall.h"
#include "physics/Orbit.h"
#include "physics/Propulsion.h"

namespace padsim::report {

namespace {

// Frames end on sums of frame lengths; a sample is due within this of its time.
constexpr double dueMargin = 1e-9;

std::string Kilometres(double metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f km", metres / 1000.0);
    return text;
}

}  // namespace

FlightRecorder::FlightRecorder(sim::World& world, double period, double expectedDuration)
    : period_(period), nextSample_(world.simTime) {
    if (std::isfinite(expectedDuration) && expectedDuration > 0) {
        samples_.reserve(static_cast<std::size_t>(std::min(expectedDuration / period, 1e7)) + 2);
    }
    followed_ = world.focus;
    eventsSeen_ = world.events.size();
    if (sim::Vessel* vessel = Followed(world)) {
        lastMainLevel_ = vessel->object->GetEngineLevel(ENGINE_MAIN);
        Sample(world, *vessel);
    }
    nextSample_ = world.simTime + period_;
}

sim::Vessel* FlightRecorder::Followed(sim::World& world) {
    sim::Vessel* vessel = followed_ != 0 ? sim::LookUpVessel(world, followed_) : nullptr;
    if (vessel == nullptr && world.focus != 0 && world.focus != followed_) {
        followed_ = world.focus;
        vessel = sim::LookUpVessel(world, followed_);
        if (vessel != nullptr) lastMainLevel_ = vessel->object->GetEngineLevel(ENGINE_MAIN);
    }
    if (vessel != nullptr && followedName_.empty()) followedName_ = vessel->name;
    return vessel != nullptr && vessel->object != nullptr ? vessel : nullptr;
}

void FlightRecorder::Sample(sim::World& world, sim::Vessel& vessel) {
    const VESSEL& o = *vessel.object;
    FlightSample s;
    s.time = world.simTime;
    s.altitude = o.GetAltitude();
    VECTOR3 air{};
    o.GetHorizonAirspeedVector(air);
    s.verticalSpeed = air.y;
    s.horizontalSpeed = std::sqrt(air.x * air.x + air.z * air.z);
    double radius = 0;
    o.GetEquPos(s.longitude, s.latitude, radius);
    s.mass = o.GetMass();
    // The net push of every firing thruster, as it stands (nothing drawn).
    const sim::physics::Thrust thrust = sim::physics::RunThrusters(vessel, o.GetAtmPressure(), 1e-6, false);
    s.thrust = std::sqrt(dotp(thrust.force, thrust.force));
    s.dynamicPressure = o.GetDynPressure();
    samples_.push_back(s);
}

void FlightRecorder::AfterFrame(sim::World& world) {
    sim::Vessel* vessel = Followed(world);
    if (vessel != nullptr) {
        // A main engine that stops in a frame in which nothing left the vessel
        // was cut off (by the pilot or the guidance), not staged.
        const double level = vessel->object->GetEngineLevel(ENGINE_MAIN);
        bool released = false;
        for (std::size_t i = eventsSeen_; i < world.events.size(); ++i) {
            const sim::Event& e = world.events[i];
            if (e.kind == sim::EventKind::Created && e.creator == vessel->name) released = true;
        }
        if (lastMainLevel_ > 0 && level <= 0 && !released) {
            events_.push_back({world.simTime, vessel->name, "main engine cut-off"});
        }
        lastMainLevel_ = level;
    }
    eventsSeen_ = world.events.size();

    for (const auto& v : world.vessels) {
        if (v->deleted || v->state.status != sim::FlightStatus::Flying) continue;
        if (std::find(inOrbit_.begin(), inOrbit_.end(), v->id) != inOrbit_.end()) continue;
        const sim::physics::Apsides apsides = sim::physics::ApsidesOf(*v);
        if (apsides.bound && apsides.periapsisAltitude >= orbitPeriapsisAltitude) {
            inOrbit_.push_back(v->id);
            events_.push_back({world.simTime, v->name,
                               "in orbit: periapsis " + Kilometres(apsides.periapsisAltitude) + ", apoapsis " +
                                   Kilometres(apsides.apoapsisAltitude)});
        }
    }

    if (vessel != nullptr && world.simTime >= nextSample_ - dueMargin) {
        Sample(world, *vessel);
        while (nextSample_ <= world.simTime + dueMargin) nextSample_ += period_;
    }
}

}  // namespace padsim::report
