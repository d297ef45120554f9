// The launcher in flight: its time step with the autopilot engaged (goal:
// under 1 µs per frame, no allocation) and the whole demo ascent (goal: at
// least 5,000 times faster than real time).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "OrbiterKeys.h"
#include "padsim/ModuleLoader.h"
#include "padsim/Simulation.h"
#include "padsim/World.h"
#include "vessel/MultistageVessel.h"

namespace {

// Every allocation of the process, the module's included.
long allocations = 0;

const std::string examples = PADSIM_EXAMPLES_DIR;

// The demo's telemetry file goes to the working directory: a folder of the
// benchmark's own, removed at the end.
class ScratchDirectory {
public:
    ScratchDirectory()
        : previous_(std::filesystem::current_path()),
          folder_(std::filesystem::temp_directory_path() / ("msflight_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path previous_, folder_;
};

bool LoadDemo(sim::Simulation& simulation, benchmark::State& state) {
    std::string error;
    if (!simulation.LoadScenario(examples + "/Scenarios/DemoPad.scn", examples, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    sim::ScheduledKey p;
    p.time = 1.0;
    p.scanCode = OAPI_KEY_P;
    simulation.ScheduleKey(p);
    return true;
}

// The time step alone, 40 s into the ascent: boosters burning, the pitch
// programme steering. The world stands still; only the time handed to the
// step moves on, frame by frame, through ten seconds in which no guidance
// entry falls due, and then starts these ten seconds over.
void BM_LauncherTimestepWithAutopilot(benchmark::State& state) {
    const ScratchDirectory scratch;
    sim::Simulation simulation;
    if (!LoadDemo(simulation, state)) return;
    simulation.RunUntil(40.0, 0.02);
    sim::World& world = simulation.world();
    sim::Vessel* vessel = sim::FindVesselByName(world, "DemoLauncher");
    auto* launcher = static_cast<multistage::MultistageVessel*>(vessel->object);
    if (launcher->autopilotState != 1) {
        state.SkipWithError("autopilot not engaged");
        return;
    }
    launcher->telemetry = 0;  // one file line per second is not the frame's work

    const double start = world.simTime;
    long frames = 0;
    const long before = allocations;
    for (auto _ : state) {
        vessel->module->timestep(vessel->object, start + 0.02 * static_cast<double>(frames % 500));
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations - before) / static_cast<double>(frames));
}
BENCHMARK(BM_LauncherTimestepWithAutopilot);

// The README's demo: P one second in, 800 s of flight at the default frame
// length, the satellite released in orbit. The counter is simulated seconds
// per wall-clock second.
void BM_DemoAscent(benchmark::State& state) {
    const ScratchDirectory scratch;
    constexpr double flightTime = 800.0;
    for (auto _ : state) {
        sim::Simulation simulation;
        if (!LoadDemo(simulation, state)) return;
        simulation.RunUntil(flightTime, 0.02);
        if (sim::FindVesselByName(simulation.world(), "DemoSat") == nullptr) {
            state.SkipWithError("the satellite was not released");
            return;
        }
    }
    state.counters["times_real_time"] = benchmark::Counter(flightTime, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DemoAscent)->Unit(benchmark::kMillisecond);

// Allocations in the frames of the README's demo (the launcher beside the
// tower, P one second in, 600 s), past the first second. A frame that
// records an event (a lift-off, a separation, a new vessel) may allocate:
// a released part is a new vessel. Every other frame should not: the
// counters give the allocations per frame and how many quiet frames
// allocated at all. Two do today, each the first time something new moves:
// the frame that reads the guidance file after P, and the one in which the
// satellite's animation first moves a group (the visual's map of group
// matrices grows by its nodes once).
void BM_DemoFrameAllocations(benchmark::State& state) {
    const ScratchDirectory scratch;
    long perFrame = 0, quietAllocating = 0, frames = 0;
    for (auto _ : state) {
        sim::Simulation simulation;
        std::string error;
        if (!simulation.LoadScenario(examples + "/Scenarios/DemoPadTower.scn", examples, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        sim::ScheduledKey p;
        p.time = 1.0;
        p.scanCode = OAPI_KEY_P;
        simulation.ScheduleKey(p);
        simulation.RunUntil(1.0, 0.02);
        perFrame = quietAllocating = frames = 0;
        while (simulation.world().simTime < 600.0 - 1e-9) {
            const std::size_t events = simulation.world().events.size();
            const std::size_t vessels = simulation.world().vessels.size();
            const long before = allocations;
            simulation.RunFrame(0.02);
            const long made = allocations - before;
            perFrame += made;
            ++frames;
            const bool quiet =
                simulation.world().events.size() == events && simulation.world().vessels.size() == vessels;
            if (quiet && made > 0) ++quietAllocating;
        }
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(perFrame) / static_cast<double>(frames));
    state.counters["quiet_frames_allocating"] = benchmark::Counter(static_cast<double>(quietAllocating));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
}
BENCHMARK(BM_DemoFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// GCC takes the malloc and free below for a mismatch with the new and
// delete they implement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
