/*
 * Finds the frames in which a launcher's guidance target cut its main engine while it was dead or
 * newly lit, and reports each both as an event and as a warning. The constructor records the
 * engines' outputs before the flight; AfterFrame then compares each launcher with what engines_
 * kept from the frame before, so it has to run after every frame.
 */
#include "TargetCutoffWatch.h"

#include <cstdio>

#include "padsim/Orbit.h"

namespace padsim {

namespace {

// Allows for rounding in simTime - simStep, which could put the frame's start just after a request
// made at that very time.
constexpr double timeMargin = 1e-9;  // s

}  // namespace

TargetCutoffWatch::TargetCutoffWatch(const sim::World& world) {
    for (const auto& v : world.vessels) {
        if (v->deleted || !IsLauncher(*v)) continue;
        double level = 0;
        // An engine already burning here keeps the ignition time of -1e300, so its cut-off never
        // counts as soon after ignition.
        engines_[v->id].output = MainEngineOutput(*v, level);
    }
}

void TargetCutoffWatch::AfterFrame(sim::World& world, const std::vector<LauncherEngine>& launchers) {
    const double frameStart = world.simTime - world.simStep;
    for (const LauncherEngine& now : launchers) {
        sim::Vessel* v = now.vessel;
        Engine& engine = engines_[v->id];
        const double level = now.level, output = now.output;
        // The autopilot's cut-off sets the main engine to 0 and asks for
        // the rotation to stop in the same frame; the roll programme's stop
        // leaves the engine burning.
        const bool cutOff = v->state.status == sim::FlightStatus::Flying &&
                            v->killRotationRequestTime >= frameStart - timeMargin && level <= 0;
        if (cutOff) {
            const double since = world.simTime - engine.ignitionTime;
            // The output kept from the last frame is asked, since by now the cut-off has set the
            // engine's level to 0.
            const bool dead = engine.output <= 0;
            if (dead || since < kCutoffSoonAfterIgnition) {
                const sim::physics::Apsides apsides = sim::physics::ApsidesOf(*v);
                char text[320];
                if (dead) {
                    std::snprintf(text, sizeof text,
                                  "guidance target cut-off while no engine burned (apoapsis %.1f km): the apoapsis "
                                  "had passed the target before the next stage lit",
                                  apsides.apoapsisAltitude / 1000.0);
                } else {
                    std::snprintf(text, sizeof text,
                                  "guidance target cut-off %.1f s after the engine lit at %.2f s (apoapsis %.1f km): "
                                  "the apoapsis had passed the target before the stage lit",
                                  since, engine.ignitionTime, apsides.apoapsisAltitude / 1000.0);
                }
                events_.push_back({world.simTime, v->name, text});
                char at[32];
                std::snprintf(at, sizeof at, "%.2f s", world.simTime);
                sim::Warn(world, v->name + ": at " + at + " " + text +
                                     (dead ? "; the ascent's programmes end there, and the stage that lights next "
                                             "burns unsteered"
                                           : "; the stage is cut short and the ascent ends there") +
                                     ". Arm the target after that stage lights (padsim check on the scenario notes "
                                     "a target armed before a staging coast)");
            }
        }
        // Done after the check above, which needs the old output. An engine lit at 237.56 s and
        // cut at 238.04 s gives 0.48 s, under the limit of 5 s and printed as 0.5.
        if (engine.output <= 0 && output > 0) engine.ignitionTime = world.simTime;
        engine.output = output;
    }
}

}  // namespace padsim
