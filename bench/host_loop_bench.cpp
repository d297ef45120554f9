// Frames per second of the host loop with 1, 10 and 100 passive vessels in
// orbit; the counter vessel-frames/s is the figure to watch (goal: a
// million on one core).

#include <benchmark/benchmark.h>

#include "PassiveOrbits.h"
#include "padsim/Simulation.h"

namespace {

void HostLoop(benchmark::State& state) {
    const int vessels = static_cast<int>(state.range(0));
    sim::Simulation simulation;
    if (!bench::LoadPassiveOrbits(state, simulation, vessels, "padsim-host-loop")) return;
    for (auto _ : state) simulation.RunFrame(0.02);
    state.counters["vessel-frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * vessels, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(HostLoop)->Arg(1)->Arg(10)->Arg(100);
