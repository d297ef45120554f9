/*
 * Collects the scenario vessels whose draws matter in two steps: the constructor judges the world
 * as loaded, and AfterFlight adds those the event list names as creators.
 */
#include "dispersion/DrawnVessels.h"

#include <algorithm>

namespace padsim::dispersion {

namespace {

bool HasThrust(const sim::Vessel& v) {
    const bool declared =
        std::any_of(v.thrusters.begin(), v.thrusters.end(), [](const sim::Thruster& t) { return t.maxThrust0 > 0; });
    return declared || std::any_of(v.maxThrust.begin(), v.maxThrust.end(), [](double f) { return f > 0; });
}

}  // namespace

DrawnVessels::DrawnVessels(const sim::World& world) {
    for (const auto& v : world.vessels) {
        if (v->deleted || !v->createdBy.empty()) continue;
        scenarioVessels_.insert(v->name);
        if (HasThrust(*v) || v->state.status != sim::FlightStatus::Landed) names_.insert(v->name);
    }
}

void DrawnVessels::AfterFlight(const sim::World& world) {
    for (const sim::Event& e : world.events) {
        // A released vessel may release others in turn; only creators that came from the scenario
        // are added.
        if (e.kind == sim::EventKind::Created && scenarioVessels_.count(e.creator) > 0) names_.insert(e.creator);
    }
}

}  // namespace padsim::dispersion
