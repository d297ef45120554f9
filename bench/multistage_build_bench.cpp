// Reading the demo launcher's configuration and building the vessel, through
// the real module library: what a scenario load costs per launcher (goal:
// under 1 ms). The whole load of the demo scenario, engine and files
// included, is measured beside it for scale.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "padsim/ModuleLoader.h"
#include "padsim/ScenarioStreams.h"
#include "padsim/Simulation.h"

namespace {

const std::string ExamplesDir = PADSIM_EXAMPLES_DIR;
const std::string DemoScenario = ExamplesDir + "/Scenarios/DemoPad.scn";

// The launcher's block lines of the demo scenario, as the host hands them over.
std::vector<std::string> DemoLauncherLines() {
    std::ifstream in(DemoScenario);
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line.rfind("DemoLauncher:", 0) == 0;
            continue;
        }
        if (line == "END") break;
        lines.push_back(line);
    }
    return lines;
}

// A fresh launcher object each round, loaded from the demo's block: scenario
// lines, configuration file, module tables, build and drag sets. Meshes and
// the profile file are the host's, cached after the first round as a host
// would have them for a second launcher.
void ReadConfigurationAndBuild(benchmark::State& state) {
    sim::Simulation simulation;
    std::string error;
    if (!simulation.LoadScenario(DemoScenario, ExamplesDir, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    sim::Vessel* vessel = sim::FindVesselByName(simulation.world(), "DemoLauncher");
    if (vessel == nullptr || !vessel->module) {
        state.SkipWithError("no demo launcher");
        return;
    }
    const std::vector<std::string> lines = DemoLauncherLines();
    const sim::LoadedModule& module = *vessel->module;
    for (auto _ : state) {
        module.exit(vessel->object);
        vessel->object = module.init(sim::HandleOf(simulation.world(), *vessel), 1);
        sim::BeginStandardState(simulation.world(), vessel->id);
        {
            sim::ReadStream scn(simulation.world(), lines);
            VESSELSTATUS status{};
            module.loadState(vessel->object, scn.handle(), &status);
        }
        benchmark::DoNotOptimize(sim::EndStandardState(simulation.world(), vessel->id));
    }
    if (!simulation.world().warnings.empty()) state.SkipWithError(simulation.world().warnings.front().c_str());
}
BENCHMARK(ReadConfigurationAndBuild)->Unit(benchmark::kMicrosecond);

void LoadDemoScenario(benchmark::State& state) {
    for (auto _ : state) {
        sim::Simulation simulation;
        std::string error;
        if (!simulation.LoadScenario(DemoScenario, ExamplesDir, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(simulation.world().vessels.size());
    }
}
BENCHMARK(LoadDemoScenario)->Unit(benchmark::kMicrosecond);

}  // namespace
