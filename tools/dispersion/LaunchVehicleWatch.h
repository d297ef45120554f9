#pragma once
// What one dispersion run keeps of its flight while it flies: the largest
// dynamic pressure, the engine cut-off and the propellant left of the
// vessel in focus at the start (the launch vehicle), and, at the end, the
// orbit of the vessel then in focus, as one JSON line.
//
// Outcome of a run, from the vessel in focus at the end:
//   "crashed"    it crashed;
//   "escape"     it flies on an open orbit;
//   "orbit"      its periapsis is at least 100 km high, as the flight
//                report counts orbit;
//   "suborbital" anything else: on the pad still, or falling back;
//   "error"      the run did not finish (its child crashed, hung or threw),
//                or no vessel had the focus at the end.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "padsim/World.h"
#include "report/DynamicPressurePeak.h"

namespace padsim::dispersion {

class LaunchVehicleWatch {
public:
    explicit LaunchVehicleWatch(sim::World& world);
    // After every frame; allocates nothing.
    void AfterFrame(sim::World& world);

    double maxDynamicPressure() const { return maxDynamicPressure_; }  // Pa
    double cutoffTime() const { return cutoffTime_; }                  // s; NaN: none
    double propellantLeft() const { return propellantLeft_; }          // kg
    const std::string& launchVehicle() const { return launchVehicleName_; }

private:
    void Look(sim::World& world, bool atStart);

    std::uint64_t launchVehicle_ = 0;
    std::string launchVehicleName_;
    double lastMainLevel_ = 0;
    std::size_t eventsSeen_ = 0;
    double maxDynamicPressure_ = 0;
    report::DynamicPressurePeak dynamicPressure_;  // asks for the air only where a frame may set a new largest
    double cutoffTime_;
    double propellantLeft_ = 0;
};

// The run's outcome and results as the JSON line's fields from "outcome"
// on (outcome, vessel, periapsis, apoapsis, inclination in km, km and deg,
// maxDynamicPressure in Pa, cutoffTime in s, propellantLeft in kg, events
// [{time, kind, vessel}], the host's warnings). A figure that does not exist (the apoapsis of an
// open orbit, a cut-off that never came) is null.
nlohmann::ordered_json FlightResults(const sim::World& world, const LaunchVehicleWatch& watch);

}  // namespace padsim::dispersion
