// The launcher in flight: the allocations of the demo's frames (goal: none
// but in the frames that create or delete a vessel or handle a key), its
// time step with the autopilot engaged (goal: under 1 µs per frame, no
// allocation), its telemetry lines while the file cannot be opened (goal:
// no allocation) and the whole demo ascent (goal: at least 5,000 times
// faster than real time).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AllocationCount.h"
#include "OrbiterKeys.h"
#include "flight/Telemetry.h"
#include "padsim/ModuleLoader.h"
#include "padsim/Simulation.h"
#include "padsim/World.h"
#include "vessel/MultistageVessel.h"

namespace {

using bench_allocations::Made;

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

// Whether a frame's events, from index first on, hold one of the kind.
bool Recorded(const sim::World& world, std::size_t first, sim::EventKind kind) {
    for (std::size_t i = first; i < world.events.size(); ++i) {
        if (world.events[i].kind == kind) return true;
    }
    return false;
}

// Whether a frame created or deleted a vessel.
bool CreatedOrDeleted(const sim::World& world, std::size_t first) {
    return Recorded(world, first, sim::EventKind::Created) || Recorded(world, first, sim::EventKind::Deleted);
}

// Allocations in the frames of the README's demo (the launcher beside the
// tower, P one second in, 600 s), past the first second, every allocation of
// the process counted. Registered first, so that it runs in a process no
// other flight has warmed, as padsim run flies it: storage the engine keeps
// from one flight to the next would otherwise hide its first growth.
//
// A frame that creates or deletes a vessel (a separation) may allocate: the
// new vessel is built. So may a frame that handles a key: a key is a
// command, and the launcher's P reads the user's guidance file, by design.
// The demo's P falls due at 1 s, in the first frame measured (its press;
// the launcher acts on the release, in the next frame, as every key is
// released a frame after its press): allocations_handling_keys counts what
// those two frames allocate, apart, rather than the window starting later
// and hiding them. No other frame should allocate:
// allocations_without_vessel_change counts what they do allocate (frames
// handling a key left out), and frames_allocating_without_vessel_change how
// many of them did; quiet_frames_allocating counts those among them that
// recorded no event at all (a lift-off, a crash).
void BM_DemoFrameAllocations(benchmark::State& state) {
    const ScratchDirectory scratch;
    long perFrame = 0, withoutVesselChange = 0, framesAllocating = 0, quietAllocating = 0, handlingKeys = 0, frames = 0;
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
        perFrame = withoutVesselChange = framesAllocating = quietAllocating = handlingKeys = frames = 0;
        bool releasing = false;  // the frame before pressed a key: this one releases it
        while (simulation.world().simTime < 600.0 - 1e-9) {
            const std::size_t events = simulation.world().events.size();
            const long before = Made();
            simulation.RunFrame(0.02);
            const long made = Made() - before;
            perFrame += made;
            ++frames;
            const bool pressing = Recorded(simulation.world(), events, sim::EventKind::Key);
            const bool handlesKey = pressing || releasing;
            releasing = pressing;
            if (made == 0 || CreatedOrDeleted(simulation.world(), events)) continue;
            if (handlesKey) {
                handlingKeys += made;
                continue;
            }
            withoutVesselChange += made;
            ++framesAllocating;
            if (simulation.world().events.size() == events) ++quietAllocating;
        }
    }
    const auto count = [](long n) { return benchmark::Counter(static_cast<double>(n)); };
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(perFrame) / static_cast<double>(frames));
    state.counters["allocations_without_vessel_change"] = count(withoutVesselChange);
    state.counters["frames_allocating_without_vessel_change"] = count(framesAllocating);
    state.counters["quiet_frames_allocating"] = count(quietAllocating);
    state.counters["allocations_handling_keys"] = count(handlingKeys);
    state.counters["frames"] = count(frames);
}
BENCHMARK(BM_DemoFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The allocations made in the whole process since `before`, per call of the
// `calls` the loop made.
void ReportAllocationsPer(benchmark::State& state, const char* counter, long before, long calls) {
    state.counters[counter] = benchmark::Counter(static_cast<double>(Made() - before) / static_cast<double>(calls));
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
    if (launcher->stack.autopilot() != multistage::AutopilotState::Engaged) {
        state.SkipWithError("autopilot not engaged");
        return;
    }
    launcher->telemetry = 0;  // one file line per second is not the frame's work

    const double start = world.simTime;
    long frames = 0;
    const long before = Made();
    for (auto _ : state) {
        vessel->module->timestep(vessel->object, start + 0.02 * static_cast<double>(frames % 500));
        ++frames;
    }
    ReportAllocationsPer(state, "allocations_per_frame", before, frames);
}
BENCHMARK(BM_LauncherTimestepWithAutopilot);

// A launcher's telemetry line while its file cannot be opened (a folder
// has the file's name): every line tries the open again, and the standard
// stream made and dropped by a failed open is what that costs.
void BM_TelemetryLineWhileTheFileCannotBeOpened(benchmark::State& state) {
    const ScratchDirectory scratch;
    std::filesystem::create_directory(multistage::TelemetryFileName);
    multistage::TelemetryLog log;
    log.Start(multistage::TelemetryFileName);
    const multistage::TelemetrySample sample{};
    long lines = 0;
    const long before = Made();
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.Append(multistage::TelemetryFileName, sample));
        ++lines;
    }
    ReportAllocationsPer(state, "allocations_per_line", before, lines);
}
BENCHMARK(BM_TelemetryLineWhileTheFileCannotBeOpened);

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

}  // namespace
