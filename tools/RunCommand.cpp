// padsim run SCENARIO: flies a scenario headless.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "EngineAndOrbitWatch.h"
#include "HostPaths.h"
#include "Summary.h"
#include "TargetCutoffWatch.h"
#include "TelemetryCut.h"
#include "UntakenKeyWatch.h"
#include "flight/FlightPlan.h"
#include "padsim/CallTrace.h"
#include "padsim/DisplayText.h"
#include "padsim/OutputFile.h"
#include "padsim/Simulation.h"
#include "padsim/Snapshot.h"
#include "report/RunReport.h"

namespace padsim {

namespace {

// An empty path means the option was not given, and Run then leaves that output out.
// AddFlightOptions binds the flight part, which PrepareFlight later turns into a FlightPlan.
struct RunOptions {
    FlightArguments flight;
    std::string save, snapshot, record, trace;
    std::string report;  // folder of the flight report
    double every = 1.0;
};

// Resets the trace whatever way the run ends.
struct TraceGuard {
    ~TraceGuard() { sim::SetTraceOutput(nullptr); }
};

// Gives the exit status 1, so a caller can report and leave in one return statement.
int Fail(CommandIo& io, const std::string& message) {
    io.err << "padsim run: " << message << "\n";
    return 1;
}

int Run(const RunOptions& o, CommandIo& io) {
    std::string error;
    FlightPlan plan;
    if (!PrepareFlight(o.flight, plan, error)) return Fail(io, error);
    if (!std::isfinite(o.every) || o.every <= 0) return Fail(io, "--every: expected a period above 0 s");
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--save", &o.save}, {"--snapshot", &o.snapshot}, {"--record", &o.record}, {"--trace", &o.trace}};
    std::vector<std::pair<std::string, std::string>> outputFiles;
    for (const auto& [option, path] : outputs) {
        if (!path->empty() && !CheckOutputPath(option, *path, error)) return Fail(io, error);
        outputFiles.emplace_back(option, *path);
    }
    if (!CheckDistinctOutputs(outputFiles, error)) return Fail(io, error);

    // Made before the load: it records what the modules read for the report.
    std::optional<report::RunReport> flightReport;
    if (!o.report.empty()) {
        if (!report::PrepareReportFolder(o.report, error)) return Fail(io, error);
        flightReport.emplace(o.report);
    }
    sim::Simulation simulation;
    // Streamed into temporary files, renamed over their targets once whole.
    sim::OutputFile traceFile(o.trace, "--trace " + o.trace), recordFile(o.record, "--record " + o.record);
    TraceGuard traceGuard;
    if (!o.trace.empty()) {
        if (!traceFile.Open(error)) return Fail(io, error);
        sim::SetTraceOutput(&traceFile.stream());
    }
    if (!LoadFlight(simulation, plan, error)) return Fail(io, error);
    if (const std::string hint = PassiveClassesHint(simulation.world(), plan.root); !hint.empty()) {
        io.err << sim::DisplayText("padsim run: hint: " + hint) << "\n";
    }
    if (flightReport) flightReport->Begin(simulation.world(), plan.scenario, plan.until);
    EngineAndOrbitWatch watch(simulation.world(), plan.throttles);
    TargetCutoffWatch cutoffs(simulation.world());
    UntakenKeyWatch keys(simulation.world());
    const TelemetryWatch telemetry;

    if (!o.record.empty()) {
        if (!recordFile.Open(error)) return Fail(io, error);
        recordFile.stream() << sim::Snapshot(simulation.world()).dump() << "\n";
    }
    // Records follow the frames: the first frame ending at or after each
    // period. Cutting frames to meet them would change the flight.
    // Periods are counted, not summed, so record k is due at k × every.
    long recordPeriods = 1;
    const long frames = FlyFrames(simulation, plan, [&](sim::World& world) {
        watch.AfterFrame(world);
        cutoffs.AfterFrame(world, watch.launchers());
        keys.AfterFrame(world);
        if (flightReport) flightReport->AfterFrame(world);
        if (recordFile.is_open() && world.simTime >= recordPeriods * o.every - 1e-9) {
            recordFile.stream() << sim::Snapshot(world).dump() << "\n";
            while (recordPeriods * o.every <= world.simTime + 1e-9) ++recordPeriods;
        }
    });
    sim::SetTraceOutput(nullptr);

    if (!o.save.empty() && !simulation.SaveScenario(o.save, error)) return Fail(io, error);
    const nlohmann::json snapshot = sim::Snapshot(simulation.world());
    if (recordFile.is_open() && !recordFile.Commit(error)) return Fail(io, error);
    if (traceFile.is_open() && !traceFile.Commit(error)) return Fail(io, error);
    if (!o.snapshot.empty() &&
        !sim::WriteOutputFile(o.snapshot, snapshot.dump(2) + "\n", error, "--snapshot " + o.snapshot))
        return Fail(io, error);
    if (const std::string cut = telemetry.Cut(); !cut.empty()) return Fail(io, cut);
    // The watches' events in time order, for the report and the summary.
    std::vector<WatchedEvent> events = watch.events();
    events.insert(events.end(), cutoffs.events().begin(), cutoffs.events().end());
    std::stable_sort(events.begin(), events.end(),
                     [](const WatchedEvent& a, const WatchedEvent& b) { return a.time < b.time; });
    if (flightReport) {
        // Once every output of the flight is written: the report alone flies on.
        flightReport->CarryOn(simulation, plan.dt);
        if (!flightReport->Write(simulation.world(), snapshot, events, error)) return Fail(io, error);
    }
    // The modules stay silent about what went wrong; here the user hears it
    // even when the summary is not read.
    for (const auto& warning : snapshot["warnings"]) {
        io.err << sim::DisplayText("padsim run: warning: " + warning.get<std::string>() + "\n");
    }
    io.out << sim::DisplayText("padsim run " + plan.scenario + ": " + std::to_string(frames) + " frames\n")
           << RunSummary(snapshot, events);
    return 0;
}

const CommandRegistration registration{
    Command{"run", "Fly a scenario headless and print a summary", [](CLI::App& app) -> std::function<int(CommandIo&)> {
                // Shared, because the options are bound to the fields of o and are read after this
                // function has returned. The returned function holds the pointer and so keeps the
                // fields alive.
                auto o = std::make_shared<RunOptions>();
                AddFlightOptions(app, o->flight);
                app.add_option("--save", o->save, "Write the scenario at the end");
                app.add_option("--snapshot", o->snapshot, "Write the final snapshot as JSON");
                app.add_option("--record", o->record, "Write a snapshot as one JSON line every --every seconds");
                app.add_option("--every", o->every, "Period of --record, s")->capture_default_str();
                app.add_option("--trace", o->trace, "Write one JSON line per host call a module makes");
                app.add_option("--report", o->report, "Write a flight report, report.html, into this folder");
                return [o](CommandIo& io) { return Run(*o, io); };
            }}};

}  // namespace
}  // namespace padsim
