#pragma once
// What padsim is told about one flight: the scenario, the host folder, the
// frame length, the end time and the timed keys, throttle and focus
// changes. run, tune and dispersion declare the same options and fly the
// same way, so a flight of tune or dispersion is the flight `padsim run`
// gives for the same words.

#include <functional>
#include <string>
#include <vector>

#include "padsim/Simulation.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace padsim {

// The options as typed.
struct FlightArguments {
    std::string scenario;
    std::string root;
    double until = 600;  // s
    double dt = 0.02;    // s
    std::vector<std::string> keys, throttles, focus;
    std::string sound;                         // sound add-on library; empty with --sound given: the build's stand-in
    const CLI::Option* soundOption = nullptr;  // tells whether --sound was given
};

// The flight, checked and resolved: paths found, timed arguments parsed.
struct FlightPlan {
    std::string scenario;  // the scenario file's path
    std::string root;      // the host folder
    // --root was given: only a folder the user names may serve classes from
    // its Modules/ (World::hostModules); a folder padsim found from the
    // scenario's place leaves the build's modules alone.
    bool hostModules = false;
    double until = 600;  // s
    double dt = 0.02;    // s
    std::vector<sim::ScheduledKey> keys;
    std::vector<sim::ScheduledThrottle> throttles;
    std::vector<sim::ScheduledFocus> focus;
    std::string sound;
};

// Declares SCENARIO, --root, --until, --dt, --key, --throttle, --focus and
// --sound [LIB] on a subcommand, as padsim run has them.
void AddFlightOptions(CLI::App& app, FlightArguments& arguments);

// false with one message on bad input (a path that cannot be used, a time or
// level that does not parse); nothing has been flown then.
bool PrepareFlight(const FlightArguments& arguments, FlightPlan& plan, std::string& error);

// Loads the sound add-on and the scenario into a new world and schedules the
// timed arguments.
bool LoadFlight(sim::Simulation& simulation, const FlightPlan& plan, std::string& error);

// Flies frames of plan.dt until plan.until (the last frame as RunUntil
// ends it, at plan.until exactly), calling afterFrame after each (it may change the world, e.g.
// a vessel created in the frame); returns the number of frames.
long FlyFrames(sim::Simulation& simulation, const FlightPlan& plan,
               const std::function<void(sim::World&)>& afterFrame = {});

}  // namespace padsim
