// N passive vessels in orbit, each frame flown and watched as padsim run
// watches it (cut-offs, orbits reached, keys not taken): the time per
// vessel-frame must not grow with the number of vessels. Measured with 10
// and 1,000 vessels; the counter "per vessel-frame" is the figure to compare.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "EngineAndOrbitWatch.h"
#include "TargetCutoffWatch.h"
#include "UntakenKeyWatch.h"
#include "padsim/Simulation.h"

namespace {

std::string OrbitScenario(int vessels) {
    std::string text = "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\nBEGIN_SHIPS\n";
    for (int i = 0; i < vessels; ++i) {
        const double r = 6771000.0 + 1000.0 * i;
        const double v = std::sqrt(3.986004418e14 / r);
        text += "Probe" + std::to_string(i) + ":PassiveProbe\n  STATUS Orbiting Earth\n  RPOS " + std::to_string(r) +
                " 0 0\n  RVEL 0 0 " + std::to_string(v) + "\n  AROT 0 0 0\nEND\n";
    }
    return text + "END_SHIPS\n";
}

void PassiveVesselsInOrbitWatched(benchmark::State& state) {
    const int vessels = static_cast<int>(state.range(0));
    const auto path = std::filesystem::temp_directory_path() /
                      ("padsim-run-observers-" + std::to_string(::getpid()) + "-" + std::to_string(vessels) + ".scn");
    std::ofstream(path) << OrbitScenario(vessels);
    sim::Simulation simulation;
    std::string error;
    const bool loaded = simulation.LoadScenario(path.string(), PADSIM_EXAMPLES_DIR, error);
    std::filesystem::remove(path);
    if (!loaded) {
        state.SkipWithError(error.c_str());
        return;
    }
    sim::World& world = simulation.world();
    padsim::EngineAndOrbitWatch watch(world, {});
    padsim::TargetCutoffWatch cutoffs(world);
    padsim::UntakenKeyWatch keys(world);
    for (auto _ : state) {
        simulation.RunFrame(0.02);
        watch.AfterFrame(world);
        cutoffs.AfterFrame(world);
        keys.AfterFrame(world);
    }
    // Printed in seconds with an SI prefix: 80n is 80 ns.
    state.counters["per vessel-frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * vessels,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(PassiveVesselsInOrbitWatched)->Arg(10)->Arg(1000);
