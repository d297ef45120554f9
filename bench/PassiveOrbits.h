// A scenario of N passive probes in circular Earth orbits, 1 km apart in
// radius, loaded into a simulation: the load the host-loop benchmarks fly.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "padsim/Simulation.h"

namespace bench {

inline std::string PassiveOrbitScenario(int vessels) {
    std::string text = "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\nBEGIN_SHIPS\n";
    for (int i = 0; i < vessels; ++i) {
        const double r = 6771000.0 + 1000.0 * i;
        const double v = std::sqrt(3.986004418e14 / r);
        text += "Probe" + std::to_string(i) + ":PassiveProbe\n  STATUS Orbiting Earth\n  RPOS " + std::to_string(r) +
                " 0 0\n  RVEL 0 0 " + std::to_string(v) + "\n  AROT 0 0 0\nEND\n";
    }
    return text + "END_SHIPS\n";
}

// Writes the scenario to a temporary file named after `tag`, the process and
// the count, loads it and removes the file. On failure marks the benchmark
// skipped with the loader's error and returns false.
inline bool LoadPassiveOrbits(benchmark::State& state, sim::Simulation& simulation, int vessels,
                              const std::string& tag) {
    const auto path = std::filesystem::temp_directory_path() /
                      (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(vessels) + ".scn");
    std::ofstream(path) << PassiveOrbitScenario(vessels);
    std::string error;
    const bool loaded = simulation.LoadScenario(path.string(), PADSIM_EXAMPLES_DIR, error);
    std::filesystem::remove(path);
    if (!loaded) state.SkipWithError(error.c_str());
    return loaded;
}

}  // namespace bench
