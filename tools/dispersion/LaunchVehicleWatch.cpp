/*
 * Follows a flight frame by frame and turns its end into the fields of one result line. The
 * constructor takes the vessel in focus as the launch vehicle and has a first look; AfterFrame
 * then compares each frame with the one before, so no frame may be left out. Cut-off and
 * propellant belong to the launch vehicle, dynamic pressure to whichever vessel has the focus at
 * the time. FlightResults combines the watch with the world's final state, so it belongs after the
 * last frame.
 */
#include "dispersion/LaunchVehicleWatch.h"

#include <cmath>
#include <limits>
#include <optional>

#include "Angles.h"
#include "padsim/Orbit.h"
#include "padsim/Snapshot.h"
#include "report/FlightRecorder.h"

namespace padsim::dispersion {

namespace {

double FuelOf(const sim::Vessel& v) {
    double mass = 0;
    for (const sim::Propellant& p : v.propellants) mass += p.mass;
    return mass;
}

// JSON has no NaN or infinity, so a figure that does not exist becomes null.
nlohmann::ordered_json NumberOrNull(double value) {
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

// A vessel marked deleted may still be in the list and counts as gone. The pointer is borrowed
// from the world.
const sim::Vessel* Live(const sim::World& world, std::uint64_t id) {
    for (const auto& v : world.vessels) {
        if (v->id == id && !v->deleted) return v.get();
    }
    return nullptr;
}

}  // namespace

LaunchVehicleWatch::LaunchVehicleWatch(sim::World& world) : cutoffTime_(std::numeric_limits<double>::quiet_NaN()) {
    launchVehicle_ = world.focus;
    // Events from before the watch began are skipped, so they cannot pass for a release in the
    // first frame.
    eventsSeen_ = world.events.size();
    Look(world, true);
}

void LaunchVehicleWatch::Look(sim::World& world, bool atStart) {
    sim::Vessel* vehicle = launchVehicle_ != 0 ? sim::LookUpVessel(world, launchVehicle_) : nullptr;
    // Once the vehicle is gone its branch is skipped, and the last cut-off time and propellant
    // figure stand.
    if (vehicle != nullptr && vehicle->deleted) vehicle = nullptr;
    if (vehicle != nullptr && vehicle->object != nullptr) {
        // Kept from the first look, as events give their creator by name and the results still
        // need it after the vehicle is deleted.
        if (launchVehicleName_.empty()) launchVehicleName_ = vehicle->name;
        const double level = vehicle->object->GetEngineLevel(ENGINE_MAIN);
        // As the flight report tells a cut-off: the main engine stops in a
        // frame in which nothing left the vehicle. The last one counts.
        bool released = false;
        for (std::size_t i = eventsSeen_; i < world.events.size(); ++i) {
            const sim::Event& e = world.events[i];
            if (e.kind == sim::EventKind::Created && e.creator == launchVehicleName_) released = true;
        }
        // An engine going from 1 to 0 in a frame where the vehicle created a vessel is taken as
        // staging and sets no time. After a relight, a later stop overwrites the earlier time.
        if (!atStart && lastMainLevel_ > 0 && level <= 0 && !released) cutoffTime_ = world.simTime;
        lastMainLevel_ = level;
        propellantLeft_ = FuelOf(*vehicle);
    }
    // Outside the branch above, so the mark moves on each frame even without a vehicle.
    eventsSeen_ = world.events.size();
    // The focus can move to another vessel in flight, so it is looked up anew each time and may
    // differ from the launch vehicle.
    if (sim::Vessel* focus = world.focus != 0 ? sim::LookUpVessel(world, world.focus) : nullptr;
        focus != nullptr && !focus->deleted && focus->object != nullptr) {
        const std::optional<double> q = dynamicPressure_.Above(*focus, maxDynamicPressure_);
        if (q && *q > maxDynamicPressure_) maxDynamicPressure_ = *q;
    }
}

void LaunchVehicleWatch::AfterFrame(sim::World& world) { Look(world, false); }

nlohmann::ordered_json FlightResults(const sim::World& world, const LaunchVehicleWatch& watch) {
    nlohmann::ordered_json j;
    const sim::Vessel* focus = world.focus != 0 ? Live(world, world.focus) : nullptr;
    std::string outcome = "error";
    double periapsis = NAN, apoapsis = NAN, inclination = NAN;
    if (focus != nullptr) {
        const sim::FlightState& s = sim::CurrentState(*focus);
        const sim::physics::Apsides apsides = sim::physics::ApsidesOf(s.position, s.velocity);
        periapsis = apsides.periapsisAltitude / 1000.0;
        apoapsis = apsides.apoapsisAltitude / 1000.0;
        inclination = sim::physics::ElementsOf(s.position, s.velocity).i * config_text::RadiansToDegrees;
        // The order decides: a crash counts whatever orbit the last state gives, and an open orbit
        // is sorted out before the periapsis test, which it could pass too. A vessel that is not
        // flying falls through to suborbital.
        if (s.status == sim::FlightStatus::Crashed) {
            outcome = "crashed";
        } else if (s.status == sim::FlightStatus::Flying && !apsides.bound) {
            outcome = "escape";
        } else if (s.status == sim::FlightStatus::Flying &&
                   apsides.periapsisAltitude >= report::orbitPeriapsisAltitude) {
            outcome = "orbit";
        } else {
            outcome = "suborbital";
        }
    }
    j["outcome"] = outcome;
    if (focus == nullptr) j["reason"] = "no vessel had the focus at the end";
    j["vessel"] = focus != nullptr ? focus->name : std::string();
    j["periapsis"] = NumberOrNull(periapsis);
    j["apoapsis"] = NumberOrNull(apoapsis);
    j["inclination"] = NumberOrNull(inclination);
    j["maxDynamicPressure"] = watch.maxDynamicPressure();
    j["cutoffTime"] = NumberOrNull(watch.cutoffTime());
    j["propellantLeft"] = watch.propellantLeft();
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    const nlohmann::json snapshotEvents = sim::Snapshot(world).value("events", nlohmann::json::array());
    for (const auto& e : snapshotEvents) {
        events.push_back(
            {{"time", e.value("time", 0.0)}, {"kind", e.value("kind", "")}, {"vessel", e.value("vessel", "")}});
    }
    if (std::isfinite(watch.cutoffTime())) {
        // Where it falls in time order among the engine's own events.
        nlohmann::ordered_json cutoff = {
            {"time", watch.cutoffTime()}, {"kind", "cutoff"}, {"vessel", watch.launchVehicle()}};
        // Passes events of the same time as well, so the cut-off follows them: with events at 10,
        // 120 and 130 s, a cut-off at 120 goes in just before 130.
        auto at = events.begin();
        while (at != events.end() && (*at)["time"].get<double>() <= watch.cutoffTime()) ++at;
        events.insert(at, cutoff);
    }
    j["events"] = std::move(events);
    // What the host warned of (a stale handle, a missing mesh): a varied
    // run that warns where the nominal one did not is worth a look.
    j["warnings"] = world.warnings;
    return j;
}

}  // namespace padsim::dispersion
