// The flight model's speed: vessel-frames per second at dt 0.02 s for
// passive vessels (orbiting, and standing on the ground), for one vessel
// firing its engine and attitude thrusters through the air, and the ratio
// of simulated to wall time for a ten-minute flight of one such vessel.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "padsim/Earth.h"
#include "padsim/Orbit.h"
#include "padsim/Physics.h"
#include "padsim/World.h"
#include "physics/VesselParts.h"

namespace {

using namespace sim;

Vessel& AddVessel(World& world, double emptyMass) {
    auto v = std::make_unique<Vessel>();
    v->id = world.nextId++;
    v->name = "v" + std::to_string(v->id);
    v->emptyMass = emptyMass;
    world.vessels.push_back(std::move(v));
    return *world.vessels.back();
}

void AddOrbitingVessels(World& world, int count, double altitude = 400e3) {
    for (int i = 0; i < count; ++i) {
        Vessel& v = AddVessel(world, 1000);
        const ELEMENTS e{physics::kEarthRadius + altitude, 0.001, 0.9, 0.1 * i, 0.2, 0.05 * i};
        physics::StateOf(e, v.state.position, v.state.velocity);
    }
}

void AddLandedVessels(World& world, int count) {
    for (int i = 0; i < count; ++i) PlaceLanded(world, AddVessel(world, 1000), 0.01 * i, 0.5, 0.0);
}

// A launcher leaving the pad: main engine at full thrust (propellant for
// some 640 s), the twelve attitude thrusters of its table at half level.
Vessel& AddLauncher(World& world) {
    Vessel& v = AddVessel(world, 20000);
    v.touchdownPoints = {VECTOR3{0, 10, -15}, {10, 0, -15}, {-10, 0, -15}};
    v.pmi = VECTOR3{80, 80, 3};
    v.crossSections = VECTOR3{60, 60, 10};
    Propellant tank;
    tank.id = world.nextId++;
    tank.maxMass = tank.mass = 500000;
    v.propellants.push_back(tank);
    auto thruster = [&](VECTOR3 pos, VECTOR3 dir, double thrust, double isp, double level) {
        Thruster& t = physics::AddThruster(world, v, pos, dir, thrust, isp, tank.id);
        t.ispRef = 0.85 * isp;
        t.level = level;
    };
    thruster({0, 0, 0}, {0, 0, 1}, 7e6, 9000, 1.0);
    const VECTOR3 slots[12][2] = {
        {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, -1, 0}}, {{0, 0, 1}, {0, -1, 0}}, {{0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, -1, 0}}, {{1, 0, 0}, {0, -1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}}, {{0, 0, -1}, {-1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}},
    };
    for (const auto& s : slots) thruster(s[0], s[1], 5000, 3e9, 0.5);
    PlaceLanded(world, v, -1.4, 0.5, 0.0);
    return v;
}

void RunFrames(benchmark::State& state, World& world, int vesselsPerFrame) {
    for (auto _ : state) {
        IntegrateFrame(world, 0.02);
        world.simTime += 0.02;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * vesselsPerFrame);
    state.counters["vessel_frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * vesselsPerFrame, benchmark::Counter::kIsRate);
}

// `place` puts state.range(0) passive vessels in the world.
void RunPassiveFrames(benchmark::State& state, void (*place)(World&, int)) {
    const int count = static_cast<int>(state.range(0));
    World world;
    place(world, count);
    RunFrames(state, world, count);
}

void BM_PassiveOrbiting(benchmark::State& state) {
    RunPassiveFrames(state, [](World& world, int count) { AddOrbitingVessels(world, count); });
}
BENCHMARK(BM_PassiveOrbiting)->Arg(1)->Arg(10)->Arg(100);

// Above the atmosphere's top (1000 km), where a body pays for gravity and
// its orbit alone; at 400 km the thermosphere's density is still asked
// every substep.
void BM_PassiveInVacuum(benchmark::State& state) {
    RunPassiveFrames(state, [](World& world, int count) { AddOrbitingVessels(world, count, 2000e3); });
}
BENCHMARK(BM_PassiveInVacuum)->Arg(1)->Arg(10);

void BM_PassiveLanded(benchmark::State& state) { RunPassiveFrames(state, AddLandedVessels); }
BENCHMARK(BM_PassiveLanded)->Arg(1)->Arg(10)->Arg(100);

// Back on the pad every 40 s of flight, so that every stretch measured is
// lift-off, climb and thrust through the air.
void BM_VesselWithThrusters(benchmark::State& state) {
    World world;
    Vessel& v = AddLauncher(world);
    const Vessel start = v;
    int frames = 0;
    for (auto _ : state) {
        IntegrateFrame(world, 0.02);
        world.simTime += 0.02;
        if (++frames == 2000) {
            state.PauseTiming();
            v.state = start.state;
            v.propellants = start.propellants;
            world.simTime = 0;
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["vessel_frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VesselWithThrusters);

// Ten minutes of flight from the pad: lift-off, the near-ground substeps,
// the air, the thrusters all the way.
void BM_TenMinuteFlight(benchmark::State& state) {
    constexpr double kFlight = 600.0, kDt = 0.02;
    for (auto _ : state) {
        World world;
        Vessel& v = AddLauncher(world);
        for (int i = 0; i < static_cast<int>(kFlight / kDt); ++i) {
            IntegrateFrame(world, kDt);
            world.simTime += kDt;
        }
        benchmark::DoNotOptimize(v.state.position);
    }
    state.counters["simulated_per_wall_time"] =
        benchmark::Counter(kFlight, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TenMinuteFlight)->Unit(benchmark::kMillisecond);

}  // namespace
