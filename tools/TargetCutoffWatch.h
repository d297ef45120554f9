#pragma once
// A guidance target cut-off where it ends the ascent too early: on a dead
// engine (the apoapsis passed the target in the coast between two stages,
// before the next one lit, which then burns unsteered) or within a few
// seconds of a stage's ignition. padsim run warns, at the time, and names
// it among the summary's and the report's events.

#include <cstdint>
#include <map>
#include <vector>

#include "EngineAndOrbitWatch.h"
#include "LauncherEngines.h"
#include "padsim/World.h"

namespace padsim {

// A cut-off this soon after the engine lit has cut the stage short.
constexpr double kCutoffSoonAfterIgnition = 5.0;  // s

class TargetCutoffWatch {
public:
    explicit TargetCutoffWatch(const sim::World& world);

    // After every frame, with the launchers' engines as that frame left
    // them (EngineAndOrbitWatch::launchers()).
    void AfterFrame(sim::World& world, const std::vector<LauncherEngine>& launchers);

    const std::vector<WatchedEvent>& events() const { return events_; }

private:
    struct Engine {
        double output = 0;             // N the tanks fed at the last frame's end
        double ignitionTime = -1e300;  // s, the last time its output rose from 0
    };

    std::map<std::uint64_t, Engine> engines_;
    std::vector<WatchedEvent> events_;
};

}  // namespace padsim
