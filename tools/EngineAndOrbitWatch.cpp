/*
 * Turns the state of the world after each frame into dated events for main-engine cut-offs and
 * orbits reached, plus a warning for a launcher too heavy to lift off. AfterFrame drives it and
 * must follow every frame, since a cut-off is found by comparing an engine's output with the frame
 * before. A cut-off is held for one frame and becomes an event only if no part leaves the launcher
 * meanwhile.
 */
#include "EngineAndOrbitWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "padsim/Earth.h"
#include "padsim/Orbit.h"
#include "padsim/Propulsion.h"

namespace padsim {

namespace {

// Frames end on sums of frame lengths.
constexpr double timeMargin = 1e-9;  // s
// Above it the launcher lifts off (the launcher's own threshold); a level
// this high is the engine commanded to full.
constexpr double liftOffLevel = 0.95;

std::string Kilo(double value, const char* unit) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %s", value / 1000.0, unit);
    return text;
}

}  // namespace

// Events already in the world are skipped, and each launcher's present output is the baseline, so
// an engine running at the start can show a cut-off in the first frame.
EngineAndOrbitWatch::EngineAndOrbitWatch(const sim::World& world, std::vector<sim::ScheduledThrottle> throttles,
                                         Orbits orbits)
    : throttles_(std::move(throttles)), watchOrbits_(orbits == Orbits::Watched), eventsSeen_(world.events.size()) {
    for (const auto& v : world.vessels) {
        if (v->deleted || !IsLauncher(*v)) continue;
        Engine& engine = engines_[v->id];
        engine.output = MainEngineOutput(*v, engine.level);
    }
}

// The first match wins: a level still above 0 without output means dry tanks, whoever else gave a
// command.
std::string EngineAndOrbitWatch::CutOffReason(const sim::Vessel& vessel, double levelNow, double frameStart) const {
    if (levelNow > 0) return "propellant out";
    if (vessel.killRotationRequestTime >= frameStart - timeMargin) return "guidance target reached";
    // A --throttle takes effect in the first frame that starts at or after
    // its time: this frame, when it fell after the one before started.
    for (const sim::ScheduledThrottle& t : throttles_) {
        // With 0.02 s frames, at frameStart 10.00 a throttle set for 9.99 counts, while one for
        // 9.98 belonged to the frame before. Relies on AfterFrame updating previousFrameStart_
        // last.
        if (t.level <= 0 && t.time > previousFrameStart_ + timeMargin && t.time <= frameStart + timeMargin) {
            return "pilot (--throttle)";
        }
    }
    return "guidance engine command to 0";
}

void EngineAndOrbitWatch::WatchEngine(sim::World& world, const LauncherEngine& now, bool released) {
    sim::Vessel& vessel = *now.vessel;
    Engine& engine = engines_[vessel.id];
    const double level = now.level, output = now.output;
    // A stage runs dry a frame before the launcher drops it: a fall to 0 is
    // a cut-off only if no part leaves in that frame or the next.
    if (!engine.pendingReason.empty()) {
        // An engine that delivers thrust again also drops the pending cut-off. The event carries
        // the time the output fell, not this later frame's.
        if (!released && output <= 0) {
            events_.push_back({engine.pendingTime, vessel.name, "main engine cut-off: " + engine.pendingReason});
        }
        engine.pendingReason.clear();
    }
    if (engine.output > 0 && output <= 0 && !released) {
        engine.pendingReason = CutOffReason(vessel, level, world.simTime - world.simStep);
        engine.pendingTime = world.simTime;
    }
    engine.output = output;
    engine.level = level;

    if (!engine.warnedLiftOff && vessel.state.status == sim::FlightStatus::Landed && level > liftOffLevel) {
        // Thrust is taken at sea-level pressure and weight at the vessel's own distance: 100 t at
        // 6371 km weighs about 982 kN, so 950 kN warns, as would an equal thrust.
        const sim::physics::Thrust push = sim::physics::RunThrusters(vessel, 101325.0, 1e-6, false);
        const double r = std::sqrt(dotp(vessel.state.position, vessel.state.position));
        const double weight = vessel.object->GetMass() * sim::physics::kEarthGM / (r * r);
        const double thrust = std::sqrt(dotp(push.force, push.force));
        if (thrust <= weight) {
            engine.warnedLiftOff = true;
            char level100[16];
            std::snprintf(level100, sizeof level100, "%.1f %%", level * 100);
            sim::Warn(world, vessel.name + ": on the pad with its main engine at " + level100 + ", its thrust " +
                                 Kilo(thrust, "kN") + " does not exceed its weight " + Kilo(weight, "kN") +
                                 ": it cannot lift off (padsim check on its configuration shows the staging table)");
        }
    }
}

void EngineAndOrbitWatch::AfterFrame(sim::World& world) {
    std::vector<std::string> releasing;
    for (std::size_t i = eventsSeen_; i < world.events.size(); ++i) {
        const sim::Event& e = world.events[i];
        // The creator of a new vessel is the one that released a part; it is matched to launchers
        // by name below.
        if (e.kind == sim::EventKind::Created && !e.creator.empty()) releasing.push_back(e.creator);
    }
    eventsSeen_ = world.events.size();
    for (const LauncherEngine& now : launchers_.AfterFrame(world)) {
        const bool released = std::find(releasing.begin(), releasing.end(), now.vessel->name) != releasing.end();
        WatchEngine(world, now, released);
    }
    if (watchOrbits_) WatchOrbits(world);
    previousFrameStart_ = world.simTime - world.simStep;
}

void EngineAndOrbitWatch::WatchOrbits(const sim::World& world) {
    for (const sim::Vessel* v : orbits_.AfterFrame(world)) {
        const sim::physics::Apsides apsides = sim::physics::ApsidesOf(*v);
        events_.push_back({world.simTime, v->name,
                           "in orbit: periapsis " + Kilo(apsides.periapsisAltitude, "km") + ", apoapsis " +
                               Kilo(apsides.apoapsisAltitude, "km")});
    }
}

}  // namespace padsim
