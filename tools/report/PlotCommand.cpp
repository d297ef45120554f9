// padsim plot telemetry.txt -o plot.svg: the launcher's telemetry as plots.

#include <memory>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "HostPaths.h"
#include "padsim/OutputFile.h"
#include "report/FlightPlots.h"
#include "report/TelemetryFile.h"

namespace padsim {

namespace {

// Filled in by the command line parser and read by Plot once parsing is over.
struct PlotOptions {
    std::string telemetry;
    std::string output;
    int flight = 0;  // 1-based; 0: the last one
};

// Gives back the failing status, so that Plot can report and leave in one statement.
int Fail(CommandIo& io, const std::string& message) {
    io.err << "padsim plot: " << message << "\n";
    return 1;
}

// Checks the output path before reading any telemetry, so a bad -o is reported without that work.
// Each failing step leaves its reason in error, and Fail prints it.
int Plot(const PlotOptions& o, CommandIo& io) {
    std::string error;
    if (!CheckOutputPath("-o", o.output, error)) return Fail(io, error);
    std::vector<report::TelemetryFlight> flights;
    if (!report::ReadTelemetryFile(o.telemetry, flights, error)) return Fail(io, error);
    const int count = static_cast<int>(flights.size());
    // Zero passes because it stands for the default; negative numbers and those past the count are
    // refused, with the count in the message.
    if (o.flight < 0 || o.flight > count) {
        return Fail(io, "--flight " + std::to_string(o.flight) + ": the file holds " + std::to_string(count) +
                            (count == 1 ? " flight" : " flights"));
    }
    // The file grows flight after flight; the latest is the one wanted most.
    const int chosen = o.flight == 0 ? count : o.flight;
    // Flights are numbered from 1 but indexed from 0: with three in the file, the default chooses
    // number 3, at index 2.
    const report::TelemetryFlight& flight = flights[chosen - 1];
    std::vector<report::FlightSample> samples;
    for (const report::TelemetryLine& l : flight.lines) {
        // The values fill FlightSample by position, so their order must follow its members. The
        // closing 0 is a constant, not something read from the file.
        samples.push_back({l.flightTime, l.altitude, l.verticalSpeed, l.horizontalSpeed, l.longitude, l.latitude,
                           l.mass, l.thrust, 0});
    }
    report::FlightPlotOptions options;
    // None of the values copied above is a dynamic pressure, so there is nothing to draw for it.
    options.withDynamicPressure = false;
    // The flight is named only when there is a choice, as in "Telemetry t.txt, flight 2 of 3".
    const std::string title =
        "Telemetry " + o.telemetry +
        (count > 1 ? ", flight " + std::to_string(chosen) + " of " + std::to_string(count) : std::string());
    if (!sim::WriteOutputFile(o.output, report::PlotSheetSvg(title, report::FlightPlots(samples, options), 760), error,
                              "-o " + o.output)) {
        return Fail(io, error);
    }
    // Reached only after the write succeeded. The result goes to io.out, while failures go to
    // io.err.
    io.out << "padsim plot: " << flight.lines.size() << " lines of flight " << chosen << " of " << count
           << " (from line " << flight.firstLine << ") plotted to " << o.output << "\n";
    return 0;
}

// Being at namespace scope, it is constructed during static initialization, so nothing in this
// code has to call it.
const CommandRegistration registration{
    Command{"plot", "Plot a launcher telemetry file (telemetry.txt) as SVG",
            [](CLI::App& app) -> std::function<int(CommandIo&)> {
                // On the heap and shared because the options are bound to these fields by
                // reference and filled during parsing, after this setup function has returned. The
                // lambda returned below holds a copy of the pointer, which keeps them alive until
                // the command runs.
                auto o = std::make_shared<PlotOptions>();
                app.add_option("TELEMETRY", o->telemetry, "Telemetry file written by the launcher")->required();
                app.add_option("-o,--output", o->output, "SVG file to write")->required();
                app.add_option("--flight", o->flight, "Which flight of the file, from 1 (default: the last)");
                return [o](CommandIo& io) { return Plot(*o, io); };
            }}};

}  // namespace
}  // namespace padsim
