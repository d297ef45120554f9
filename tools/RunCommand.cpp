// padsim run SCENARIO: flies a scenario headless.

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "HostPaths.h"
#include "ScheduleArguments.h"
#include "Simulation.h"
#include "Snapshot.h"
#include "Summary.h"
#include "Trace.h"
#include "report/RunReport.h"

namespace padsim {

namespace {

struct RunOptions {
    std::string scenario;
    std::string root;
    double until = 600;
    double dt = 0.02;
    std::vector<std::string> keys, throttles, focus;
    std::string save, snapshot, record, trace, sound;
    std::string report;  // folder of the flight report
    double every = 1.0;
};

// Resets the trace whatever way the run ends.
struct TraceGuard {
    ~TraceGuard() { sim::SetTraceOutput(nullptr); }
};

int Fail(CommandIo& io, const std::string& message) {
    io.err << "padsim run: " << message << "\n";
    return 1;
}

int Run(const RunOptions& o, CommandIo& io) {
    std::string error, root, scenario;
    if (!ResolveRoot(o.root, o.scenario, root, error)) return Fail(io, error);
    if (!ResolveScenario(o.scenario, root, scenario, error)) return Fail(io, error);
    if (o.root.empty() && !ResolveRoot("", scenario, root, error)) return Fail(io, error);
    if (!CheckHostFolderLength(root, error)) return Fail(io, error);
    if (!std::isfinite(o.until) || o.until < 0) return Fail(io, "--until: expected a time of 0 s or more");
    if (!std::isfinite(o.dt) || o.dt <= 0) return Fail(io, "--dt: expected a frame length above 0 s");
    if (!std::isfinite(o.every) || o.every <= 0) return Fail(io, "--every: expected a period above 0 s");
    std::vector<sim::ScheduledKey> keys;
    std::vector<sim::ScheduledThrottle> throttles;
    std::vector<sim::ScheduledFocus> focus;
    for (const auto& text : o.keys) {
        if (!ParseKeyArgument(text, keys.emplace_back(), error)) return Fail(io, error);
    }
    for (const auto& text : o.throttles) {
        if (!ParseThrottleArgument(text, throttles.emplace_back(), error)) return Fail(io, error);
    }
    for (const auto& text : o.focus) {
        if (!ParseFocusArgument(text, focus.emplace_back(), error)) return Fail(io, error);
    }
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
    if (!o.sound.empty() && !simulation.LoadSoundAddon(o.sound, error)) return Fail(io, error);
    std::ofstream traceFile, recordFile;
    TraceGuard traceGuard;
    if (!o.trace.empty()) {
        traceFile.open(o.trace);
        if (!traceFile) return Fail(io, "--trace " + o.trace + ": cannot be written");
        sim::SetTraceOutput(&traceFile);
    }
    if (!simulation.LoadScenario(scenario, root, error)) return Fail(io, error);
    if (flightReport) flightReport->Begin(simulation.world(), scenario, o.until);
    for (const auto& k : keys) simulation.ScheduleKey(k);
    for (const auto& t : throttles) simulation.ScheduleThrottle(t);
    for (const auto& f : focus) simulation.ScheduleFocus(f);

    if (!o.record.empty()) {
        recordFile.open(o.record);
        if (!recordFile) return Fail(io, "--record " + o.record + ": cannot be written");
        recordFile << sim::Snapshot(simulation.world()).dump() << "\n";
    }
    // Records follow the frames: the first frame ending at or after each
    // period. Cutting frames to meet them would change the flight.
    double nextRecord = o.every;
    long frames = 0;
    for (double step = sim::NextFrameLength(simulation.world().simTime, o.until, o.dt); step > 0;
         step = sim::NextFrameLength(simulation.world().simTime, o.until, o.dt)) {
        simulation.RunFrame(step);
        ++frames;
        if (flightReport) flightReport->AfterFrame(simulation.world());
        if (recordFile.is_open() && simulation.world().simTime >= nextRecord - 1e-9) {
            recordFile << sim::Snapshot(simulation.world()).dump() << "\n";
            while (nextRecord <= simulation.world().simTime + 1e-9) nextRecord += o.every;
        }
    }
    sim::SetTraceOutput(nullptr);

    if (!o.save.empty() && !simulation.SaveScenario(o.save, error)) return Fail(io, error);
    const nlohmann::json snapshot = sim::Snapshot(simulation.world());
    if (!o.snapshot.empty()) {
        std::ofstream out(o.snapshot);
        out << snapshot.dump(2) << "\n";
        if (!out) return Fail(io, "--snapshot " + o.snapshot + ": cannot be written");
    }
    if (flightReport && !flightReport->Write(simulation.world(), snapshot, error)) return Fail(io, error);
    if (recordFile.is_open() && !recordFile) return Fail(io, "--record " + o.record + ": writing failed");
    if (traceFile.is_open() && !traceFile) return Fail(io, "--trace " + o.trace + ": writing failed");
    io.out << "padsim run " << scenario << ": " << frames << " frames\n" << RunSummary(snapshot);
    return 0;
}

const CommandRegistration registration{Command{
    "run", "Fly a scenario headless and print a summary",
    [](CLI::App& app) -> std::function<int(CommandIo&)> {
        auto o = std::make_shared<RunOptions>();
        app.add_option("SCENARIO", o->scenario, "Scenario file")->required();
        app.add_option("--root", o->root, "Host folder (default: the folder above the scenario's Scenarios folder)");
        app.add_option("--until", o->until, "Simulation time to stop at, s")->capture_default_str();
        app.add_option("--dt", o->dt, "Frame length, s")->capture_default_str();
        app.add_option("--key", o->keys, "T:KEY  press and release a key on the focus vessel at time T");
        app.add_option("--throttle", o->throttles, "T:LEVEL  set the focus vessel's main engine level at time T");
        app.add_option("--focus", o->focus, "[T:]NAME  move the input focus at the start or at time T");
        app.add_option("--save", o->save, "Write the scenario at the end");
        app.add_option("--snapshot", o->snapshot, "Write the final snapshot as JSON");
        app.add_option("--record", o->record, "Write a snapshot as one JSON line every --every seconds");
        app.add_option("--every", o->every, "Period of --record, s")->capture_default_str();
        app.add_option("--trace", o->trace, "Write one JSON line per host call a module makes");
        app.add_option("--sound", o->sound, "Load a sound add-on library before the scenario");
        app.add_option("--report", o->report, "Write a flight report, report.html, into this folder");
        return [o](CommandIo& io) { return Run(*o, io); };
    }}};

}  // namespace
}  // namespace padsim
