// N passive vessels in orbit, each frame flown and watched as padsim run
// watches it (cut-offs, orbits reached, keys not taken): the time per
// vessel-frame must not grow with the number of vessels. Measured with 10
// and 1,000 vessels; the counter "per vessel-frame" is the figure to compare.

#include <benchmark/benchmark.h>

#include "EngineAndOrbitWatch.h"
#include "PassiveOrbits.h"
#include "TargetCutoffWatch.h"
#include "UntakenKeyWatch.h"
#include "padsim/Simulation.h"

namespace {

void PassiveVesselsInOrbitWatched(benchmark::State& state) {
    const int vessels = static_cast<int>(state.range(0));
    sim::Simulation simulation;
    if (!bench::LoadPassiveOrbits(state, simulation, vessels, "padsim-run-observers")) return;
    sim::World& world = simulation.world();
    padsim::EngineAndOrbitWatch watch(world, {});
    padsim::TargetCutoffWatch cutoffs(world);
    padsim::UntakenKeyWatch keys(world);
    for (auto _ : state) {
        simulation.RunFrame(0.02);
        watch.AfterFrame(world);
        cutoffs.AfterFrame(world, watch.launchers());
        keys.AfterFrame(world);
    }
    // Printed in seconds with an SI prefix: 80n is 80 ns.
    state.counters["per vessel-frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * vessels,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(PassiveVesselsInOrbitWatched)->Arg(10)->Arg(1000);
