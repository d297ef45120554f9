/*
 * Carries a flight from the command line to its last frame, in four calls that follow one another.
 * AddFlightOptions binds the options to a FlightArguments, which the CLI parser fills;
 * PrepareFlight checks those words and resolves them into a FlightPlan; LoadFlight puts the plan
 * into a simulation; FlyFrames steps that simulation to the end time. The plan is all that passes
 * from the checking half to the flying half, so a bad argument is refused before anything is
 * loaded.
 */
#include "flight/FlightPlan.h"
#include "flight/SavedAscentWarnings.h"

#include <cmath>

#include <CLI/CLI.hpp>

#include "HostPaths.h"
#include "ScheduleArguments.h"

namespace padsim {

namespace {

// The stand-in sound add-on that this build makes, or empty.
std::string BuildSoundLibrary() {
#ifdef PADSIM_BUILD_SOUND_LIBRARY
    return PADSIM_BUILD_SOUND_LIBRARY;
#else
    return std::string();
#endif
}

}  // namespace

// CLI11 keeps references to the fields bound here, so the arguments must outlive the parsing. The
// defaults shown in the help are the values the fields hold at this call.
void AddFlightOptions(CLI::App& app, FlightArguments& a) {
    app.add_option("SCENARIO", a.scenario, "Scenario file")->required();
    app.add_option("--root", a.root, "Host folder (default: the folder above the scenario's Scenarios folder)");
    app.add_option("--until", a.until, "Simulation time to stop at, s")->capture_default_str();
    app.add_option("--dt", a.dt, "Frame length, s")->capture_default_str();
    app.add_option("--key", a.keys, "T:KEY  press and release a key on the focus vessel at time T");
    app.add_option("--throttle", a.throttles, "T:LEVEL  set the focus vessel's main engine level at time T");
    app.add_option("--focus", a.focus, "[T:]NAME  move the input focus at the start or at time T");
    // The value may be left out, which leaves the text empty just as when the option is absent.
    // The option itself is kept so that PrepareFlight can ask its count and tell the two apart; it
    // belongs to the app, which must still exist then.
    a.soundOption = app.add_option("--sound", a.sound,
                                   "Load a sound add-on library before the scenario (without LIB: this build's "
                                   "stand-in, " +
                                       BuildSoundLibrary() + ")")
                        ->expected(0, 1)
                        ->type_name("[LIB]");
}

// The plan starts afresh on each call. After a false return it may be partly filled, even with an
// entry that did not parse, so it must not be flown.
bool PrepareFlight(const FlightArguments& a, FlightPlan& plan, std::string& error) {
    plan = FlightPlan{};
    if (!ResolveScenarioAndRoot(a.scenario, a.root, plan.scenario, plan.root, error)) return false;
    if (!CheckHostFolderLength(plan.root, error)) return false;
    plan.hostModules = !a.root.empty();
    // NaN compares false with everything, so the sign test alone would let it through. An end time
    // of 0 is accepted, a frame length of 0 is not.
    if (!std::isfinite(a.until) || a.until < 0) {
        error = "--until: expected a time of 0 s or more";
        return false;
    }
    if (!std::isfinite(a.dt) || a.dt <= 0) {
        error = "--dt: expected a frame length above 0 s";
        return false;
    }
    plan.until = a.until;
    plan.dt = a.dt;
    plan.sound = a.sound;
    if (a.soundOption != nullptr && a.soundOption->count() > 0 && plan.sound.empty()) {
        plan.sound = BuildSoundLibrary();
        if (plan.sound.empty()) {
            error = "--sound: this build has no stand-in sound library; give one: --sound LIB";
            return false;
        }
    }
    for (const auto& text : a.keys) {
        if (!ParseKeyArgument(text, plan.keys.emplace_back(), error)) return false;
    }
    for (const auto& text : a.throttles) {
        if (!ParseThrottleArgument(text, plan.throttles.emplace_back(), error)) return false;
    }
    for (const auto& text : a.focus) {
        if (!ParseFocusArgument(text, plan.focus.emplace_back(), error)) return false;
    }
    return true;
}

bool LoadFlight(sim::Simulation& simulation, const FlightPlan& plan, std::string& error) {
    if (!plan.sound.empty() && !simulation.LoadSoundAddon(plan.sound, error)) return false;
    simulation.world().hostModules = plan.hostModules;
    if (!simulation.LoadScenario(plan.scenario, plan.root, error)) return false;
    // Needs the vessels of the loaded scenario, which it looks up by name in the world.
    WarnAboutSavedAscents(plan.scenario, simulation.world());
    for (const auto& k : plan.keys) simulation.ScheduleKey(k);
    for (const auto& t : plan.throttles) simulation.ScheduleThrottle(t);
    for (const auto& f : plan.focus) simulation.ScheduleFocus(f);
    return true;
}

long FlyFrames(sim::Simulation& simulation, const FlightPlan& plan,
               const std::function<void(sim::World&)>& afterFrame) {
    long frames = 0;
    // The call that returns false ends the loop uncounted and without a callback.
    while (simulation.RunFrameToward(plan.until, plan.dt)) {
        ++frames;
        // The default callback is an empty std::function, and calling that would throw.
        if (afterFrame) afterFrame(simulation.world());
    }
    return frames;
}

}  // namespace padsim
