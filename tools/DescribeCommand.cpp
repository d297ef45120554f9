// padsim describe SCENARIO: loads a scenario and prints its snapshot.

#include <memory>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "HostPaths.h"
#include "flight/SavedAscentWarnings.h"
#include "padsim/DisplayText.h"
#include "padsim/Simulation.h"
#include "padsim/Snapshot.h"

namespace padsim {

namespace {

struct DescribeOptions {
    std::string scenario;
    std::string root;
};

// Returns 1 after one message on io.err when the scenario or root can't be resolved or the load
// fails, otherwise 0. Hints go to io.err too, so io.out carries the JSON and nothing else.
int Describe(const DescribeOptions& o, CommandIo& io) {
    std::string error, root, scenario;
    auto fail = [&](const std::string& message) {
        io.err << "padsim describe: " << message << "\n";
        return 1;
    };
    if (!ResolveScenarioAndRoot(o.scenario, o.root, scenario, root, error)) return fail(error);
    sim::Simulation simulation;
    // Tests o.root, not root: ResolveScenarioAndRoot has filled in root by now, so only the option
    // tells a folder the user named from a guessed one. Set before LoadScenario so that the load
    // already sees it.
    simulation.world().hostModules = !o.root.empty();  // a guessed folder's modules stay unloaded
    if (!simulation.LoadScenario(scenario, root, error)) return fail(error);
    WarnAboutSavedAscents(scenario, simulation.world());
    if (const std::string hint = PassiveClassesHint(simulation.world(), root); !hint.empty()) {
        io.err << sim::DisplayText("padsim describe: hint: " + hint) << "\n";
    }
    io.out << sim::Snapshot(simulation.world()).dump(2) << "\n";
    return 0;
}

const CommandRegistration registration{Command{
    "describe", "Load a scenario, run no frame, print its snapshot as JSON",
    [](CLI::App& app) -> std::function<int(CommandIo&)> {
        // Shared because CLI11 writes into these fields while parsing, after this function has
        // returned; the returned callback keeps them alive until it runs.
        auto o = std::make_shared<DescribeOptions>();
        app.add_option("SCENARIO", o->scenario, "Scenario file")->required();
        app.add_option("--root", o->root, "Host folder (default: the folder above the scenario's Scenarios folder)");
        return [o](CommandIo& io) { return Describe(*o, io); };
    }}};

}  // namespace
}  // namespace padsim
