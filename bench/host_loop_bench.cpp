// Frames per second of the host loop with 1, 10 and 100 passive vessels in
// orbit; the counter vessel-frames/s is the figure to watch (goal: a
// million on one core).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "padsim/Simulation.h"

namespace {

// Each probe starts on the x axis, moving along z at the circular speed sqrt(k / r), so it keeps
// its height. Radii grow by 1000 m per vessel and no two share a place: i = 0 gives r = 6771000 m
// and about 7672.6 m/s.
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

void HostLoop(benchmark::State& state) {
    const int vessels = static_cast<int>(state.range(0));
    const auto path = std::filesystem::temp_directory_path() /
                      ("padsim-host-loop-" + std::to_string(::getpid()) + "-" + std::to_string(vessels) + ".scn");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadScenario opens the file.
    std::ofstream(path) << OrbitScenario(vessels);
    sim::Simulation simulation;
    std::string error;
    const bool loaded = simulation.LoadScenario(path.string(), PADSIM_EXAMPLES_DIR, error);
    // Removed before the result is checked, so a failed load leaves no file behind either.
    std::filesystem::remove(path);
    if (!loaded) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) simulation.RunFrame(0.02);
    // kIsRate divides by the measured time: 20000 iterations with 100 vessels in 2 s give 1000000.
    state.counters["vessel-frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * vessels, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(HostLoop)->Arg(1)->Arg(10)->Arg(100);
