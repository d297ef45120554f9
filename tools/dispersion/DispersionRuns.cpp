#include "dispersion/DispersionRuns.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "EngineAndOrbitWatch.h"
#include "batch/ChildRunner.h"
#include "batch/Interrupts.h"
#include "dispersion/DrawnVessels.h"
#include "dispersion/Draws.h"
#include "dispersion/LaunchVehicleWatch.h"
#include "padsim/DisplayText.h"
#include "padsim/Simulation.h"

namespace padsim::dispersion {

namespace {

// The draws listed are those of the vessels they act on; none listed
// means every vessel's (what no flight has yet told).
nlohmann::ordered_json LineStart(const DispersionSetup& setup, std::uint64_t run, const RunDraws& draws,
                                 const std::set<std::string>& listed) {
    nlohmann::ordered_json j;
    j["run"] = run;
    j["seed"] = setup.seed;
    j["scenario"] = setup.scenarioName;
    j["setup"] = setup.words;
    // The runs of the whole set, so that a merge knows every one it needs.
    j["set"] = {{"first", setup.first}, {"runs", setup.runs}};
    nlohmann::ordered_json named = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < draws.named.size(); ++i) {
        const std::string& vessel = draws.vesselOf[i];
        if (vessel.empty() || listed.empty() || listed.count(vessel) > 0)
            named[draws.named[i].first] = draws.named[i].second;
    }
    j["draws"] = std::move(named);
    return j;
}

// Why the launch vehicle's engine last stopped, as the flight report says
// it ("target apoapsis reached", "propellant out"); null when it never did.
nlohmann::ordered_json CutoffReason(const EngineAndOrbitWatch& engines, const std::string& vehicle) {
    static const std::string prefix = "main engine cut-off: ";
    nlohmann::ordered_json reason = nullptr;
    for (const WatchedEvent& e : engines.events()) {
        if (e.vessel == vehicle && e.text.rfind(prefix, 0) == 0) reason = e.text.substr(prefix.size());
    }
    return reason;
}

// With targets: whether the run ended within tolerance, and by how much it
// missed (null without both apsides: an open orbit, a run that did not end).
void Judge(const DispersionSetup& setup, nlohmann::ordered_json& line) {
    if (!setup.judged) return;
    const auto figure = [&](const char* key) { return line[key].is_number() ? line[key].get<double>() : NAN; };
    const double periapsis = figure("periapsis"), apoapsis = figure("apoapsis");
    line["withinTolerance"] =
        WithinTolerance(line["outcome"] == "orbit", periapsis, apoapsis, figure("inclination"), setup.targets);
    const double missed = MissedBy(periapsis, apoapsis, setup.targets);
    line["missedBy"] = std::isfinite(missed) ? nlohmann::ordered_json(missed) : nlohmann::ordered_json(nullptr);
}

RunDraws Draws(const DispersionSetup& setup, std::uint64_t run) {
    return DrawRun(setup.seed, run, setup.variations, setup.vesselNames, setup.frameLengths);
}

// A folder below the system's temporary folder for the children of one
// batch, removed with whatever a crashed child left in it, and on an
// interrupt (batch/Interrupts.h).
class RunFolders {
public:
    RunFolders() : scratch_("padsim-dispersion") {}

    // In the child: flies the run in a folder of its own; without a scratch
    // folder (none could be made) in the current one.
    std::string FlyIn(const DispersionSetup& setup, std::uint64_t run,
                      const std::function<std::string(const DispersionSetup&, std::uint64_t)>& fly) const {
        if (scratch_.path().empty()) return fly(setup, run);
        const std::filesystem::path folder = std::filesystem::path(scratch_.path()) / ("run-" + std::to_string(run));
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        if (!ec && ::chdir(folder.c_str()) != 0) ec = std::make_error_code(std::errc::permission_denied);
        std::string line = fly(setup, run);
        if (!ec) std::filesystem::remove_all(folder, ec);
        return line;
    }

private:
    batch::ScratchFolder scratch_;
};

}  // namespace

// A time moved before the start acts in the first frame, as a time of 0
// does.
FlightPlan PlanOfRun(const FlightPlan& plan, const RunDraws& draws) {
    FlightPlan shifted = plan;
    if (draws.frameLength > 0) shifted.dt = draws.frameLength;
    const double offset = draws.launchOffset;
    if (offset == 0) return shifted;
    for (auto& k : shifted.keys) k.time = std::max(0.0, k.time + offset);
    for (auto& t : shifted.throttles) t.time = std::max(0.0, t.time + offset);
    return shifted;
}

std::string FlyRun(const DispersionSetup& setup, std::uint64_t run) {
    const RunDraws draws = Draws(setup, run);
    const FlightPlan plan = PlanOfRun(setup.plan, draws);
    sim::Simulation simulation;
    simulation.world().variations = draws.table;
    simulation.world().linkedHostFolder = setup.linkedHostFolder;
    std::string error;
    if (!LoadFlight(simulation, plan, error)) throw std::runtime_error(error);
    DrawnVessels drawn(simulation.world());
    LaunchVehicleWatch watch(simulation.world());
    // Only the cut-off's reason is read of it.
    EngineAndOrbitWatch engines(simulation.world(), plan.throttles, EngineAndOrbitWatch::Orbits::Ignored);
    FlyFrames(simulation, plan, [&](sim::World& world) {
        watch.AfterFrame(world);
        engines.AfterFrame(world);
    });
    drawn.AfterFlight(simulation.world());
    nlohmann::ordered_json line = LineStart(setup, run, draws, drawn.names());
    line.update(FlightResults(simulation.world(), watch));
    line["cutoffReason"] = CutoffReason(engines, watch.launchVehicle());
    Judge(setup, line);
    // A vessel's name from a Windows-1252 scenario, in its draws, events
    // and warnings, would make dump() throw.
    sim::MakeDisplayable(line);
    return line.dump();
}

std::string ErrorLine(const DispersionSetup& setup, std::uint64_t run, const std::string& reason) {
    nlohmann::ordered_json line = LineStart(setup, run, Draws(setup, run), setup.drawnVessels);
    line["outcome"] = "error";
    line["reason"] = reason;
    line["vessel"] = "";
    for (const char* key :
         {"periapsis", "apoapsis", "inclination", "maxDynamicPressure", "cutoffTime", "propellantLeft"}) {
        line[key] = nullptr;
    }
    line["events"] = nlohmann::ordered_json::array();
    line["warnings"] = nlohmann::ordered_json::array();
    line["cutoffReason"] = nullptr;
    Judge(setup, line);
    sim::MakeDisplayable(line);
    return line.dump();
}

void FlyRuns(const DispersionSetup& setup, const RunOptions& options,
             const std::function<void(const std::string& text, const nlohmann::json& line)>& onLine) {
    using Clock = std::chrono::steady_clock;
    const std::uint64_t total = SelectedRunCount(setup);
    const Clock::time_point start = Clock::now();
    Clock::time_point lastProgress = start;
    std::uint64_t done = 0, orbits = 0, errors = 0;
    const auto report = [&] {
        if (options.progress == nullptr) return;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        *options.progress << "padsim dispersion: " << done << "/" << total << " runs, " << orbits << " in orbit";
        if (errors > 0) *options.progress << ", " << errors << " errors";
        *options.progress << ", " << static_cast<long>(seconds) << " s\n" << std::flush;
    };
    const RunFolders scratch;
    batch::RunInChildren(
        static_cast<std::size_t>(total), {options.jobs, options.timeoutSeconds},
        [&](std::size_t job) {
            return scratch.FlyIn(setup, SelectedRun(setup, job), options.fly ? options.fly : FlyRun);
        },
        [&](batch::ChildOutcome&& outcome) {
            const std::uint64_t run = SelectedRun(setup, outcome.job);
            std::string text = outcome.ending == batch::ChildEnding::Finished ? std::move(outcome.output)
                                                                              : ErrorLine(setup, run, outcome.reason);
            nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
            if (line.is_discarded()) {
                text = ErrorLine(setup, run, "the run's child gave a result that is not JSON");
                line = nlohmann::json::parse(text);
            }
            ++done;
            if (line.value("outcome", "") == "orbit") ++orbits;
            if (line.value("outcome", "") == "error") ++errors;
            onLine(text, line);
            if (Clock::now() - lastProgress >= std::chrono::seconds(2)) {
                lastProgress = Clock::now();
                report();
            }
        });
    report();
}

bool FlyNominal(const DispersionSetup& setup, double timeoutSeconds, nlohmann::json& line, std::string& error) {
    const DispersionSetup nominal = NominalOf(setup);
    bool finished = false;
    const RunFolders scratch;
    batch::RunInChildren(
        1, {1, timeoutSeconds}, [&](std::size_t) { return scratch.FlyIn(nominal, nominal.first, FlyRun); },
        [&](batch::ChildOutcome&& outcome) {
            if (outcome.ending == batch::ChildEnding::Finished) {
                line = nlohmann::json::parse(outcome.output, nullptr, false);
                finished = !line.is_discarded();
            } else {
                error = outcome.reason;
            }
        });
    return finished;
}

}  // namespace padsim::dispersion

namespace padsim::dispersion {

std::set<std::string> DrawnVesselsOf(const DispersionSetup& setup, const nlohmann::json& line) {
    std::set<std::string> vessels;
    const auto draws = line.find("draws");
    if (draws == line.end() || !draws->is_object()) return vessels;
    for (const std::string& vessel : setup.vesselNames) {
        for (const Variation& v : setup.variations) {
            if (v.kind->perVessel && draws->contains(vessel + "." + v.kind->name)) vessels.insert(vessel);
        }
    }
    return vessels;
}

}  // namespace padsim::dispersion
