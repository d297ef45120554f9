#include "report/FlightRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "flight/Autopilot.h"
#include "padsim/Aerodynamics.h"
#include "padsim/Earth.h"
#include "padsim/Orbit.h"
#include "padsim/Propulsion.h"

namespace padsim::report {

namespace {

// Frames end on sums of frame lengths; a sample is due within this of its time.
constexpr double dueMargin = 1e-9;

// Ratio of specific heats of air: the speed of sound is sqrt(γ p / ρ),
// which up to the atmosphere's top follows its temperature and mean molar
// mass.
constexpr double airHeatRatio = 1.4;

// Thrust (N) and thrust plus aerodynamic force over mass (m/s²) of the
// frame just flown, and what the thrust gave it over that frame.
struct Push {
    double thrust = 0;
    double acceleration = 0;
    double thrustGain = 0;  // m/s, of the frame just flown
};

Push PushOn(sim::Vessel& vessel) {
    const VESSEL& o = *vessel.object;
    Push push;
    // The flight model's own figures of the frame just flown, worked out
    // again only when it did not fly the vessel (before the first frame).
    if (const sim::FrameLoads& loads = vessel.loads; loads.flown) {
        push.thrust = std::sqrt(dotp(loads.thrust, loads.thrust));
        push.acceleration = loads.mass > 0 ? std::sqrt(dotp(loads.push, loads.push)) / loads.mass : 0;
        push.thrustGain = loads.thrustGain;
        return push;
    }
    const sim::physics::Thrust thrust = sim::physics::RunThrusters(vessel, o.GetAtmPressure(), 1e-6, false);
    VECTOR3 airspeed{};
    o.GetAirspeedVector(airspeed);
    const VECTOR3 aero = sim::physics::AerodynamicForce(vessel, airspeed, o.GetAtmDensity());
    const VECTOR3 total = thrust.force + aero;
    const double mass = o.GetMass();
    push.thrust = std::sqrt(dotp(thrust.force, thrust.force));
    push.acceleration = mass > 0 ? std::sqrt(dotp(total, total)) / mass : 0;
    return push;
}

}  // namespace

FlightRecorder::FlightRecorder(sim::World& world, double period, double expectedDuration, std::size_t sampleLimit)
    : sampleLimit_(std::max<std::size_t>(sampleLimit, 2)),
      requestedPeriod_(period),
      period_(period),
      nextSample_(world.simTime) {
    if (std::isfinite(expectedDuration) && expectedDuration > 0) {
        samples_.reserve(static_cast<std::size_t>(std::min(expectedDuration / period, double(sampleLimit_))) + 1);
    }
    followed_ = world.focus;
    eventsSeen_ = world.events.size();
    if (sim::Vessel* vessel = Followed(world)) {
        Sample(world, *vessel);
    }
    nextSample_ = world.simTime + period_;
}

sim::Vessel* FlightRecorder::Followed(sim::World& world) {
    sim::Vessel* vessel = followed_ != 0 ? sim::LookUpVessel(world, followed_) : nullptr;
    if (vessel == nullptr && world.focus != 0 && world.focus != followed_) {
        followed_ = world.focus;
        vessel = sim::LookUpVessel(world, followed_);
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
    const Push push = PushOn(vessel);
    s.thrust = push.thrust;
    s.acceleration = push.acceleration;
    s.dynamicPressure = o.GetDynPressure();
    const double pressure = o.GetAtmPressure(), density = o.GetAtmDensity();
    // Mach only where there is air.
    s.mach = density > 0 && pressure > 0 ? o.GetAirspeed() / std::sqrt(airHeatRatio * pressure / density)
                                         : std::numeric_limits<double>::quiet_NaN();
    s.pitch = o.GetPitch();
    s.commandedPitch = guidance_.CommandedPitch(world.simTime);
    const sim::physics::Apsides apsides = sim::physics::ApsidesOf(vessel);
    s.periapsisAltitude = apsides.periapsisAltitude;
    s.apoapsisAltitude = apsides.bound ? apsides.apoapsisAltitude : std::numeric_limits<double>::quiet_NaN();
    samples_.push_back(s);
    if (samples_.size() < sampleLimit_) return;
    // Every other sample kept, the first included; the next falls due as
    // before, then at the doubled period.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
    period_ *= 2;
}

void FlightRecorder::TrackLoads(sim::World& world, sim::Vessel& vessel) {
    const VESSEL& o = *vessel.object;
    const Push push = PushOn(vessel);
    if (const std::optional<double> q = dynamicPressure_.Above(vessel, loads_.maxDynamicPressure);
        q && *q > loads_.maxDynamicPressure) {
        loads_.maxDynamicPressure = *q;
        loads_.maxDynamicPressureTime = world.simTime;
        loads_.maxDynamicPressureAltitude = o.GetAltitude();
    }
    if (push.acceleration > loads_.maxAcceleration) {
        loads_.maxAcceleration = push.acceleration;
        loads_.maxAccelerationTime = world.simTime;
    }
    loads_.deltaVSpent += push.thrustGain;
}

// The launcher acts on P when it is released, in the frame after the press:
// the frame that starts now.
void FlightRecorder::TrackGuidance(sim::World& world, sim::Vessel* vessel) {
    if (guidance_.empty() || vessel == nullptr) return;
    for (std::size_t i = eventsSeen_; i < world.events.size(); ++i) {
        const sim::Event& e = world.events[i];
        if (e.kind == sim::EventKind::Key && e.vessel == vessel->name && e.detail == "P") {
            guidance_.PilotPressedP(world.simTime);
        }
    }
    // The cut-off as the autopilot judges it, on the launcher's semi-major
    // axis and eccentricity (all it reads of the elements).
    double target = 0;
    if (guidance_.CutOffArmed(world.simTime, target)) {
        const sim::FlightState& s = sim::CurrentState(*vessel);
        if (multistage::CutoffReached(sim::physics::SizeAndShapeOf(s.position, s.velocity), target)) {
            guidance_.CutOff(world.simTime);
        }
    }
}

void FlightRecorder::AfterFrame(sim::World& world) {
    sim::Vessel* vessel = Followed(world);
    TrackGuidance(world, vessel);
    if (vessel != nullptr) {
        TrackLoads(world, *vessel);
        for (std::size_t i = eventsSeen_; i < world.events.size(); ++i) {
            const sim::Event& e = world.events[i];
            if (e.kind == sim::EventKind::Liftoff && e.vessel == vessel->name &&
                !std::isfinite(loads_.liftoffThrustToWeight)) {
                double longitude = 0, latitude = 0, radius = 0;
                vessel->object->GetEquPos(longitude, latitude, radius);
                const double weight = vessel->object->GetMass() * sim::physics::kEarthGM / (radius * radius);
                if (weight > 0) loads_.liftoffThrustToWeight = PushOn(*vessel).thrust / weight;
            }
        }
    }
    eventsSeen_ = world.events.size();

    if (vessel != nullptr && world.simTime >= nextSample_ - dueMargin) {
        Sample(world, *vessel);
        while (nextSample_ <= world.simTime + dueMargin) nextSample_ += period_;
    }
}

}  // namespace padsim::report
