// The launcher's configuration reader and build, without a flight: one
// scratch world on the host folder, kept for the whole run, in which each
// input is the configuration file of a launcher made on its pad from a
// scenario block and deleted again. The build must leave every number of
// the vessel finite, and the world must stay usable for the next input.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "VesselFactory.h"

namespace {

sim::Simulation& ScratchWorld() {
    static const std::unique_ptr<sim::Simulation> simulation = [] {
        fuzz::Host& host = fuzz::Host::Get();
        host.Write("Scenarios/Empty.scn", "BEGIN_SHIPS\nEND_SHIPS\n");
        auto made = std::make_unique<sim::Simulation>();
        std::string error;
        if (!made->LoadScenario(host.root() + "/Scenarios/Empty.scn", host.root(), error)) {
            fuzz::Fail("the scratch world does not load: " + error);
        }
        return made;
    }();
    return *simulation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Host& host = fuzz::Host::Get();
    sim::Simulation& simulation = ScratchWorld();
    sim::World& world = simulation.world();
    host.Write("Config/Multistage/Fuzz.ini", std::string(reinterpret_cast<const char*>(data), size));

    static const std::vector<std::string> lines = {"STATUS Landed Earth", "POS -80.604 28.5", "HEADING 90",
                                                   "CONFIG_FILE Config\\Multistage\\Fuzz.ini", "CONFIGURATION 0"};
    sim::VesselRequest request;
    request.name = "Launcher";
    request.className = "Multistage";
    request.scenarioLines = &lines;
    std::string error;
    sim::Vessel* launcher = sim::CreateVessel(world, request, error);
    if (launcher == nullptr) fuzz::Fail("the launcher cannot be made: " + error);
    fuzz::CheckFinite(world, "after the build");
    if (fuzz::Verbose()) {
        for (const auto& w : world.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    }
    sim::DeleteVessel(world, *launcher);
    sim::DestroyDeletedVessels(world);
    world.events.clear();
    world.warnings.clear();
    // The parsed file goes with its input: an input that leaves allocations
    // behind makes libFuzzer look for a leak, a run of its own each time.
    sim::ForgetProfileFiles();
    return 0;
}
