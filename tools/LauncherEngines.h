#pragma once
// The launchers of a run and their main engines as each frame left them,
// worked out once per frame for every watch that asks (the cut-off and
// orbit watch, the target cut-off watch). Whether a vessel is a launcher
// is decided once, when it first appears (a vessel's module never
// changes), so the watches walk the launchers alone instead of matching
// every vessel's module name every frame.

#include <cstddef>
#include <vector>

#include "VesselRecords.h"
#include "padsim/World.h"

namespace padsim {

// Whether the vessel flies the launcher's module.
bool IsLauncher(const sim::Vessel& vessel);

// The main engine's thrust (N) at its set levels, counting only thrusters
// whose tank still holds propellant; level: the highest set level, 0..1.
double MainEngineOutput(const sim::Vessel& vessel, double& level);

struct LauncherEngine {
    sim::Vessel* vessel = nullptr;  // not deleted, with its module's object
    double output = 0;              // N, as MainEngineOutput
    double level = 0;               // 0..1, as MainEngineOutput
};

class LauncherEngines {
public:
    // After every frame: the launchers still there, in the world's order,
    // with their main engines now; valid until the next call.
    const std::vector<LauncherEngine>& AfterFrame(const sim::World& world);

    const std::vector<LauncherEngine>& now() const { return now_; }

private:
    VesselRecords<unsigned char> launcher_;  // per vessel: 1 when it flies the launcher's module
    std::vector<std::size_t> indices_;       // the launchers' places in world.vessels, as of the last frame
    std::vector<LauncherEngine> now_;
};

}  // namespace padsim
