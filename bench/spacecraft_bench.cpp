// The spacecraft module's per-frame paths, through the real module library:
// the lift-curve entry function the host calls, and Animate with the full
// 128 components, once with every component moving and once with none.
// They must allocate nothing; the counters report the allocations per call
// made in the whole process while they run.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AllocationCount.h"
#include "ModuleAPI.h"
#include "padsim/Simulation.h"

namespace {

using bench_allocations::Made;

// Used for both the mesh groups and the component sections, so each component c finds its own
// group c.
constexpr int kComponents = 128;

// A host folder with one spacecraft in orbit: a ten-point lift curve and
// 128 components (translations, rotations and scalings, one group each) on
// a sequence that loops back and forth.
class BenchWorld {
public:
    // The files must be written before LoadScenario, which reads them. The simulation then runs
    // for one second, so the benchmarks meet a vessel already in motion.
    BenchWorld() {
        // mkdtemp replaces the X characters in place, so it needs a writable string; folder_ keeps
        // a copy of the result.
        std::string pattern = (std::filesystem::temp_directory_path() / "spacecraft-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        Write("Config/Vessels/Spacecraft.cfg", "Module = spacecraft\n");
        std::string mesh = "MSHX1\nGROUPS " + std::to_string(kComponents) + "\n";
        // Each group is one triangle of three vertices, lying in the plane z = g.
        for (int g = 0; g < kComponents; ++g) {
            mesh += "GEOM 3 1\n0 0 " + std::to_string(g) + "\n1 0 " + std::to_string(g) + "\n0 1 " + std::to_string(g) +
                    "\n0 1 2\n";
        }
        Write("Meshes/Bench/Ship.msh", mesh);
        std::string ini = "[CONFIG]\nMESHNAME=Bench\\Ship\nEMPTY_MASS=1000\n[LIFT]\n";
        // The first values run from -45 to 45 in steps of 10 and the second from 0 to 0.9; i = 3
        // writes PT3=(-15,0.300000).
        for (int i = 0; i < 10; ++i)
            ini +=
                "PT" + std::to_string(i) + "=(" + std::to_string(-45 + 10 * i) + "," + std::to_string(0.1 * i) + ")\n";
        ini += "[ANIM_SEQ_0]\nKEY=G\nDURATION=7\nREPEAT=2\n";
        const char* types[] = {"TRANSLATE", "ROTATE", "SCALE"};
        // c % 3 cycles through the types, giving 43 translations, 43 rotations and 42 scalings.
        // Every section carries the keys of all three types, so only TYPE and GROUPS differ.
        for (int c = 0; c < kComponents; ++c) {
            ini += "[ANIM_COMP_" + std::to_string(c) + "]\nSEQ=0\nGROUPS=" + std::to_string(c) +
                   "\nTYPE=" + types[c % 3] + "\nSHIFT=(0,0,1)\nANGLE=45\nSCALE=(2,1,1)\nREF=(0,0,1)\n";
        }
        Write("Config/Spacecraft/Ship.ini", ini);
        Write("Scenarios/Bench.scn",
              "BEGIN_FOCUS\n  Ship Ship\nEND_FOCUS\nBEGIN_SHIPS\nShip:Spacecraft\n  STATUS Orbiting Earth\n"
              "  RPOS 6771000 0 0\n  RVEL 0 0 7672\n  AROT 0 0 0\nEND\nEND_SHIPS\n");
        std::string error;
        ok_ = simulation_.LoadScenario(folder_ + "/Scenarios/Bench.scn", folder_, error);
        if (!ok_) error_ = error;
        // Start the sequence so every component moves.
        simulation_.ScheduleKey({0.0, OAPI_KEY_G, {}, "G"});
        simulation_.RunUntil(1.0, 0.02);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    ~BenchWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Check this before using vessel(), which returns null when no vessel is named Ship.
    bool ok() const { return ok_ && vessel() != nullptr; }
    const std::string& error() const { return error_; }
    // The pointer is borrowed from the world's vessel list and must not outlive this object.
    sim::Vessel* vessel() const {
        for (const auto& v : simulation_.world().vessels) {
            if (v->name == "Ship") return v.get();
        }
        return nullptr;
    }

private:
    // An ofstream creates no folders, so the parents are made first. The temporary stream closes
    // at the end of its statement, leaving the file complete for the next reader.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(folder_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::string folder_;
    sim::Simulation simulation_;
    bool ok_ = false;
    std::string error_;
};

void BM_LiftCurveEvaluation(benchmark::State& state) {
    BenchWorld world;
    if (!world.ok() || world.vessel()->liftFunction == nullptr) {
        state.SkipWithError(("no lift function: " + world.error()).c_str());
        return;
    }
    const LiftCoeffFunc lift = world.vessel()->liftFunction;
    double aoa = -1.0;
    const long before = Made();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lift(aoa));
        aoa += 0.001;
        if (aoa > 1.0) aoa = -1.0;
    }
    state.counters["allocations_per_call"] =
        benchmark::Counter(static_cast<double>(Made() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LiftCurveEvaluation);

// The module's exports of the world's ship, through the loaded library.
struct ShipCalls {
    void* library = nullptr;
    OvcTimestepFn timestep = nullptr;
    OvcAnimateFn animate = nullptr;
    ShipCalls() {
        library = dlopen(PADSIM_MODULE_DIR "/libspacecraft.so", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) return;
        timestep = reinterpret_cast<OvcTimestepFn>(dlsym(library, "ovcTimestep"));
        animate = reinterpret_cast<OvcAnimateFn>(dlsym(library, "ovcAnimate"));
    }
    ~ShipCalls() {
        if (library != nullptr) dlclose(library);
    }
    ShipCalls(const ShipCalls&) = delete;
    ShipCalls& operator=(const ShipCalls&) = delete;
    bool ok() const { return timestep != nullptr && animate != nullptr; }
};

// Skips the benchmark, saying why, when the module or its ship is missing.
bool ReadyToAnimate(benchmark::State& state, const BenchWorld& world, const ShipCalls& calls) {
    if (!world.ok() || !calls.ok()) {
        state.SkipWithError(("module or vessel missing: " + world.error()).c_str());
        return false;
    }
    return true;
}

// Allocations per call since `before`, and the warnings the world gathered.
void ReportAnimateCounters(benchmark::State& state, long before) {
    state.counters["allocations_per_call"] =
        benchmark::Counter(static_cast<double>(Made() - before) / static_cast<double>(state.iterations()));
    state.counters["warnings"] = static_cast<double>(sim::ActiveWorld()->warnings.size());
}

// A frame's time step and animation, 20 ms on each call: the sequence runs
// back and forth, so every component moves in every call.
void BM_Animate128Components(benchmark::State& state) {
    BenchWorld world;
    const ShipCalls calls;
    if (!ReadyToAnimate(state, world, calls)) return;
    VESSEL* object = world.vessel()->object;
    double t = 1.0;
    const long before = Made();
    for (auto _ : state) {
        t += 0.02;
        calls.timestep(object, t);
        calls.animate(object, t);
    }
    ReportAnimateCounters(state, before);
}
BENCHMARK(BM_Animate128Components);

// Animation calls at one time: no component moves after the first.
void BM_Animate128ComponentsStill(benchmark::State& state) {
    BenchWorld world;
    const ShipCalls calls;
    if (!ReadyToAnimate(state, world, calls)) return;
    VESSEL* object = world.vessel()->object;
    const long before = Made();
    for (auto _ : state) calls.animate(object, 1.0);
    ReportAnimateCounters(state, before);
}
BENCHMARK(BM_Animate128ComponentsStill);

}  // namespace
