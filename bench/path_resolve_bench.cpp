// Path resolution as the engine's mesh library uses it for a launcher with
// missing meshes: every piece of a booster group asks for its mesh, and
// each missing name is looked for under every spelling of every folder on
// its way below the host folder, again at every load. Beside it a name
// found as written, and one found in another spelling.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "padsim/PathResolve.h"
#include "padsim/World.h"

namespace {

// A host folder with a few meshes, and ten names of booster pieces that are
// not there.
struct HostFixture {
    std::filesystem::path folder;
    std::string root;
    std::vector<std::string> missing;
    std::string found;
    std::string otherSpelling;

    HostFixture() {
        folder = std::filesystem::temp_directory_path() / std::to_string(::getpid());
        root = folder.string();
        for (const char* mesh : {"DemoBooster_1.msh", "DemoStage1.msh", "DemoFairing_1.msh"}) {
            std::filesystem::create_directories(folder / "Meshes" / "Demo");
            std::ofstream(folder / "Meshes" / "Demo" / mesh) << "MSHX1\nGROUPS 0\n";
        }
        for (int piece = 1; piece <= 10; ++piece) {
            missing.push_back("Meshes/Demo/Booster_" + std::to_string(piece) + ".msh");
        }
        found = "Meshes/Demo/DemoStage1.msh";
        otherSpelling = "Meshes/Demo/demostage1.MSH";
    }
    ~HostFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// In a world, as the mesh library resolves: the world keeps the names of
// the folders the first search read.
void BM_MissingMeshes10(benchmark::State& state) {
    HostFixture host;
    sim::World world;
    world.hostFolder = host.root;
    const sim::ActiveWorldScope active(world);
    for (auto _ : state) {
        for (const std::string& name : host.missing) benchmark::DoNotOptimize(sim::FindInHostFolder(host.root, name));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(host.missing.size()));
}
BENCHMARK(BM_MissingMeshes10);

void BM_FoundAsWritten(benchmark::State& state) {
    HostFixture host;
    for (auto _ : state) benchmark::DoNotOptimize(sim::FindInHostFolder(host.root, host.found));
}
BENCHMARK(BM_FoundAsWritten);

void BM_FoundInAnotherSpelling(benchmark::State& state) {
    HostFixture host;
    for (auto _ : state) benchmark::DoNotOptimize(sim::FindInHostFolder(host.root, host.otherSpelling));
}
BENCHMARK(BM_FoundInAnotherSpelling);

}  // namespace
