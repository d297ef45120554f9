/*
 * Flies one candidate guidance file through the simulator and sums the flight up as a
 * FlightOutcome. FlyCandidate builds a scratch host folder, makes its own run folder the working
 * folder, loads a copy of the plan against that host and flies it frame by frame, noting the best
 * periapsis on the way. The end state is then classed as orbit, sub-orbital or crashed. The
 * working folder is changed for the whole process and not set back.
 */
#include "tune/CandidateFlight.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "EngineAndOrbitWatch.h"
#include "dispersion/DispersionRuns.h"
#include "padsim/Orbit.h"
#include "padsim/Simulation.h"
#include "padsim/Snapshot.h"
#include "report/RunReport.h"
#include "tune/ScratchHost.h"

namespace padsim::tune {

namespace fs = std::filesystem;

namespace {

constexpr double degreesPerRadian = 57.295779513082320876798;

double PropellantOf(const sim::Vessel& vessel) {
    double mass = 0;
    for (const sim::Propellant& p : vessel.propellants) mass += p.mass;
    return mass;
}

// Null for focus 0, for an id that finds no vessel and for a vessel marked deleted, so callers
// need a single test.
sim::Vessel* InFocus(sim::World& world) {
    if (world.focus == 0) return nullptr;
    sim::Vessel* vessel = sim::LookUpVessel(world, world.focus);
    return vessel != nullptr && !vessel->deleted ? vessel : nullptr;
}

}  // namespace

FlightOutcome FlyCandidate(const Candidate& candidate, report::RunReport* flightReport) {
    std::string error;
    const fs::path host = fs::path(candidate.scratchFolder) / "host";
    const fs::path run = fs::path(candidate.scratchFolder) / "run";
    if (!MakeScratchHost(candidate.plan->root, candidate.guidanceFile, host.string(), candidate.text, error)) {
        throw std::runtime_error(error);
    }
    std::error_code ec;
    fs::create_directories(run, ec);
    // The launcher appends its telemetry to the working folder's file.
    fs::current_path(run, ec);
    // ec holds the result of the second call alone; a run folder that could not be made shows
    // here, because it cannot be entered.
    if (ec) throw std::runtime_error(run.string() + ": cannot work there (" + ec.message() + ")");

    FlightPlan plan =
        candidate.draws != nullptr ? dispersion::PlanOfRun(*candidate.plan, *candidate.draws) : *candidate.plan;
    // Set after PlanOfRun, so the scratch host replaces the root in either kind of plan.
    plan.root = host.string();
    sim::Simulation simulation;
    if (candidate.draws != nullptr) simulation.world().variations = candidate.draws->table;
    // The scratch host's entries are links to the user's host folder: its
    // files count as inside, and nothing beyond them does.
    simulation.world().linkedHostFolder = candidate.plan->root;
    if (!LoadFlight(simulation, plan, error)) throw std::runtime_error(error);
    // The report's flight watches its cut-offs and orbits as padsim run does.
    std::optional<EngineAndOrbitWatch> watch;
    if (flightReport) {
        flightReport->Begin(simulation.world(), plan.scenario, plan.until);
        watch.emplace(simulation.world(), plan.throttles);
    }

    FlightOutcome outcome;
    // Remembered because the focus may move to another vessel: propellant is measured on this one,
    // the final orbit on the vessel in focus at the end.
    const std::uint64_t launcherId = simulation.world().focus;
    if (sim::Vessel* launcher = InFocus(simulation.world())) outcome.propellantAtStart = PropellantOf(*launcher);

    FlyFrames(simulation, plan, [&](sim::World& world) {
        if (flightReport) {
            watch->AfterFrame(world);
            flightReport->AfterFrame(world);
        }
        const sim::Vessel* vessel = InFocus(world);
        if (vessel == nullptr || vessel->state.status != sim::FlightStatus::Flying) return;
        const sim::physics::Apsides apsides = sim::physics::ApsidesOf(*vessel);
        const double periapsis = apsides.periapsisAltitude / 1000.0;
        // The apoapsis comes from the same frame as the best periapsis, so the pair describes one
        // moment. A frame at -50 km after one at -20 km changes nothing.
        if (periapsis > outcome.bestPeriapsis) {
            outcome.bestPeriapsis = periapsis;
            outcome.apoapsisAtBest = apsides.apoapsisAltitude / 1000.0;
        }
    });

    sim::World& world = simulation.world();
    if (flightReport) {
        // Taken before CarryOn gets the simulation, so Write receives the state in which FlyFrames
        // left it.
        const nlohmann::json snapshot = sim::Snapshot(world);
        flightReport->CarryOn(simulation, plan.dt);
        if (!flightReport->Write(world, snapshot, watch->events(), error)) throw std::runtime_error(error);
    }
    if (const sim::Vessel* launcher = sim::LookUpVessel(world, launcherId); launcher != nullptr && !launcher->deleted) {
        outcome.propellantLeft = PropellantOf(*launcher);
    }
    const sim::Vessel* judged = InFocus(world);
    if (judged == nullptr) {
        // The best periapsis seen in flight stays in the outcome, and Score ranks a crashed flight
        // by it.
        outcome.end = FlightEnd::Crashed;
        outcome.vessel = "(no vessel in focus)";
        return outcome;
    }
    outcome.vessel = judged->name;
    const sim::physics::Apsides apsides = sim::physics::ApsidesOf(*judged);
    outcome.periapsis = apsides.periapsisAltitude / 1000.0;
    // An open orbit has no apoapsis; 1e7 km stands in, the same value as openApoapsis in
    // FlightOutcome.cpp.
    outcome.apoapsis = apsides.bound ? apsides.apoapsisAltitude / 1000.0 : 1e7;
    const sim::FlightState& judgedState = sim::CurrentState(*judged);
    outcome.inclination = sim::physics::ElementsOf(judgedState.position, judgedState.velocity).i * degreesPerRadian;
    if (judged->state.status != sim::FlightStatus::Flying) {
        outcome.end = FlightEnd::Crashed;
    } else if (apsides.bound && outcome.periapsis >= atmosphereTop) {
        outcome.end = FlightEnd::Orbit;
    } else {
        // Also taken by a vessel still flying on an open orbit, since Orbit asks for a bound one.
        outcome.end = FlightEnd::SubOrbital;
    }
    return outcome;
}

}  // namespace padsim::tune
