#pragma once
// What padsim run watches for frame by frame so that its summary can say
// what happened and why: every main-engine cut-off of a launcher with its
// reason, every vessel reaching orbit, and a launcher that stays on the pad
// with its engine at full because its thrust does not exceed its weight
// (a warning on the world, as the modules stay silent about it).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LauncherEngines.h"
#include "OrbitsReached.h"
#include "padsim/Simulation.h"
#include "padsim/World.h"

namespace padsim {

struct WatchedEvent {
    double time = 0;  // s, simulation time
    std::string vessel;
    std::string text;  // "main engine cut-off: propellant out", "in orbit: ..."
};

class EngineAndOrbitWatch {
public:
    // What it watches for: a batch run that reads only the cut-offs leaves
    // the orbits out, an energy test per vessel and frame.
    enum class Orbits { Watched, Ignored };

    // throttles: the --throttle changes of the run, the pilot's commands.
    EngineAndOrbitWatch(const sim::World& world, std::vector<sim::ScheduledThrottle> throttles,
                        Orbits orbits = Orbits::Watched);

    void AfterFrame(sim::World& world);

    const std::vector<WatchedEvent>& events() const { return events_; }
    // Which vessels have reached orbit, as of the last frame (none when
    // the orbits are ignored).
    const OrbitsReached& orbits() const { return orbits_; }
    // The launchers' main engines as the last frame left them, for the
    // other watches of the run.
    const std::vector<LauncherEngine>& launchers() const { return launchers_.now(); }

private:
    struct Engine {
        double output = 0;          // N, main-engine thrust the tanks can feed at the set levels
        double level = 0;           // main-engine level, 0..1
        std::string pendingReason;  // a cut-off seen last frame, confirmed unless a part left
        double pendingTime = 0;
        bool warnedLiftOff = false;
    };

    void WatchEngine(sim::World& world, const LauncherEngine& now, bool released);
    void WatchOrbits(const sim::World& world);
    std::string CutOffReason(const sim::Vessel& vessel, double levelNow, double frameStart) const;

    std::vector<sim::ScheduledThrottle> throttles_;
    std::map<std::uint64_t, Engine> engines_;
    LauncherEngines launchers_;
    bool watchOrbits_;
    OrbitsReached orbits_;
    std::size_t eventsSeen_ = 0;
    double previousFrameStart_ = -1e300;  // s, of the frame before the one just run
    std::vector<WatchedEvent> events_;
};

}  // namespace padsim
