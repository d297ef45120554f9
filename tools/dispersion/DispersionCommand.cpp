// padsim dispersion SCENARIO --runs N ...: Monte Carlo flights of one
// scenario with varied thrust, isp, propellant, dry mass, drag and launch
// time, each run in a child of its own; and padsim dispersion merge, which
// joins the run files of shards flown apart.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "HostPaths.h"
#include "batch/ChildRunner.h"
#include "batch/Interrupts.h"
#include "dispersion/DispersionReport.h"
#include "dispersion/DispersionRuns.h"
#include "dispersion/DispersionSetup.h"
#include "dispersion/MergeRuns.h"
#include "dispersion/RunStatistics.h"
#include "dispersion/WorstRuns.h"
#include "padsim/OutputFile.h"
#include "report/RunReport.h"

namespace padsim::dispersion {

namespace {

// Flies one scenario many times with drawn inputs and sums up the spread, or joins the run files
// of such sets. The registration at the end fills one DispersionOptions from the command line and
// hands it to Disperse or Merge. Both pass the runs' lines through the same two collectors,
// RunStatistics and WorstRuns, then print a summary and fill a DispersionPage if a report was
// asked for. Disperse flies the nominal flight before the runs, Merge after the joining and only
// for a report. Bad input ends through Fail with status 1.
constexpr std::size_t worstKept = 10;

// The parser writes straight into these fields, so the object must stay at its address from the
// registration until the command has run. Only timeout is shared by both forms of the command; the
// merge fields are apart, so that -o and --report before and after the word merge do not mix.
struct DispersionOptions {
    DispersionArguments arguments;
    int jobs = 0;  // 0: one per core
    double timeout = 300;
    std::string output, report;
    // Points at the subcommand, which the parser owns; whether it was parsed decides between Merge
    // and Disperse.
    CLI::App* merge = nullptr;
    std::vector<std::string> mergeInputs;
    std::string mergeOutput, mergeReport;
    // The nominal flight of merge --report, as the user gives it: the
    // scenario, the host folder and the sound add-on, never a run file's.
    FlightArguments nominal;
};

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(CommandIo& io, const std::string& message) {
    io.err << "padsim dispersion: " << message << "\n";
    return 1;
}

// Expects a JSON object, since value() throws on another type; Merge tests is_object for this
// reason. A figure that is absent or null prints as "-", while a number gets three decimals, so
// 185.25 reads "185.250".
std::string NominalText(const nlohmann::json& line) {
    const auto figure = [&](const char* key) {
        const auto found = line.find(key);
        char text[32] = "-";
        if (found != line.end() && found->is_number()) std::snprintf(text, sizeof text, "%.3f", found->get<double>());
        return std::string(text);
    };
    return "nominal: " + line.value("outcome", std::string("?")) + ", periapsis " + figure("periapsis") +
           " km, apoapsis " + figure("apoapsis") + " km, inclination " + figure("inclination") + " deg\n";
}

// What the runs were judged against and which vessels their draws act on.
std::string SetupText(const DispersionSetup& setup) {
    std::string text;
    if (setup.judged) {
        char targets[160];
        std::snprintf(targets, sizeof targets, "targets: periapsis %g km, apoapsis %g km, tolerance %g km",
                      setup.targets.periapsis, setup.targets.apoapsis, setup.targets.tolerance);
        text += targets;
        if (setup.targets.withInclination) {
            char inclination[64];
            std::snprintf(inclination, sizeof inclination, ", inclination %g deg", setup.targets.inclination);
            text += inclination;
        }
        text += "\n";
    }
    // A variation with a sigma of 0 changes no vessel, so a set with only such ones gets no line
    // about vessels.
    bool perVessel = false;
    for (const Variation& v : setup.variations) perVessel = perVessel || (v.kind->perVessel && v.sigma > 0);
    if (!perVessel) return text;
    std::string acted, others;
    // A vessel goes into exactly one of the two lists, in the order of vesselNames. With
    // DemoLauncher drawn and PadTower not, the text reads "draws act on: DemoLauncher (not listed:
    // PadTower, which the draws cannot act on)".
    for (const std::string& vessel : setup.vesselNames) {
        std::string& list = setup.drawnVessels.count(vessel) > 0 ? acted : others;
        list += (list.empty() ? "" : ", ") + vessel;
    }
    text += "draws act on: " + (acted.empty() ? std::string("no vessel") : acted);
    if (!others.empty()) text += " (not listed: " + others + ", which the draws cannot act on)";
    return text + "\n";
}

bool WriteReport(const std::string& folder, const DispersionPage& page, CommandIo& io) {
    std::string error;
    if (!WriteDispersionReport(folder, page, error)) {
        Fail(io, error);
        return false;
    }
    return true;
}

// Checks the whole command line and the output places before anything flies, so a wrong option
// costs no flight time. The status is 0 once the files are written, even if some runs ended in an
// error: their lines go into the file and the statistics like the others.
int Disperse(const DispersionOptions& o, CommandIo& io) {
    if (o.arguments.flight.scenario.empty()) {
        return Fail(io, "expected SCENARIO --runs N -o RUNS.jsonl, or merge RUNS.jsonl... -o ALL.jsonl");
    }
    std::string error;
    DispersionSetup setup;
    if (!PrepareDispersion(o.arguments, setup, error)) return Fail(io, error);
    if (o.jobs < 0) return Fail(io, "--jobs: expected 1 or more children at once");
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(o.timeout >= 0)) return Fail(io, "--timeout: expected a wall time of 0 s (no bound) or more");
    if (o.output.empty()) return Fail(io, "-o RUNS.jsonl: expected the file for the runs' lines");
    if (!CheckOutputPath("-o", o.output, error)) return Fail(io, error);
    if (!o.report.empty() && !report::PrepareReportFolder(o.report, error)) return Fail(io, error);

    // Flown first and alone: a scenario the host refuses, or a module that
    // is missing, is one message instead of an error in every run.
    nlohmann::json nominal;
    if (!FlyNominal(setup, o.timeout, nominal, error)) return Fail(io, "the nominal flight cannot be flown: " + error);
    // Which vessels the draws can act on is learnt from the nominal flight's result, so this has
    // to follow FlyNominal and come before FlyRuns and SetupText, which are given the setup.
    setup.drawnVessels = DrawnVesselsOf(setup, nominal);

    // Opened only after the nominal flight succeeded, so a scenario that cannot be flown leaves no
    // output begun.
    sim::OutputFile out(o.output, "-o " + o.output);
    if (!out.Open(error)) return Fail(io, error);
    RunStatistics statistics;
    // Bounds the table of worst runs in the report: a set of six runs lists all six, a set of a
    // thousand lists ten.
    WorstRuns worst(worstKept);
    RunOptions options;
    options.jobs = o.jobs > 0 ? o.jobs : batch::DefaultJobs();
    options.timeoutSeconds = o.timeout;
    // Progress goes to the error stream and leaves the standard output to the summary.
    options.progress = &io.err;
    // The text is written as it comes, not dumped again from the parsed line, so the file holds
    // the very bytes the run gave. The parsed line serves only the two collectors.
    FlyRuns(setup, options, [&](const std::string& text, const nlohmann::json& line) {
        out.stream() << text << "\n";
        statistics.Add(FiguresOf(line));
        worst.Offer(line);
    });
    // Must succeed before the summary names the file or a report is built on it.
    if (!out.Commit(error)) return Fail(io, error);
    io.out << "padsim dispersion " << setup.plan.scenario << ": " << statistics.runs() << " runs";
    if (setup.shards > 1) io.out << " (shard " << setup.shard << "/" << setup.shards << ")";
    io.out << " -> " << o.output << "\n" << SetupText(setup) << statistics.Text() << NominalText(nominal);
    if (!o.report.empty()) {
        // Filled by position, so the order has to follow the fields of DispersionPage; the empty
        // string is the note on a nominal flight that is absent. The page holds a pointer to
        // statistics, which must outlive it.
        DispersionPage page{setup.scenarioName, setup.seed, setup.words, &statistics, nominal, "", worst.lines()};
        // The runs' file is already committed here and stays, though the status becomes 1.
        if (!WriteReport(o.report, page, io)) return 1;
    }
    return 0;
}

// The nominal flight of a merged set. A run file is received data: its
// words may name a scenario in a folder with modules of its own, a host
// folder or a sound library, and padsim runs no code a file names. So what
// can bring code (the scenario, --root, --sound) comes from the user's
// command line alone, and the run file gives only the numbers and keys of
// the flight (--until, --dt, --key, --throttle, --focus).
bool NominalOfWords(const std::vector<std::string>& words, const FlightArguments& given, std::uint64_t seed,
                    double timeout, nlohmann::json& nominal, std::string& note) {
    // Not an error of the merge: the note goes into the report in place of the nominal flight.
    if (given.scenario.empty()) {
        note = "padsim flies nothing a run file names; give the runs' scenario with --nominal SCENARIO";
        return false;
    }
    // A parser of its own reads the runs' words. It knows the flight options and those registered
    // below; a word with another option ends in a ParseError and so in a note.
    CLI::App app;
    DispersionArguments arguments;
    AddFlightOptions(app, arguments.flight);
    app.add_option("--vary", arguments.vary);
    app.add_option("--frame-length", arguments.frameLength);
    app.add_option("--periapsis", arguments.periapsis);
    app.add_option("--apoapsis", arguments.apoapsis);
    app.add_option("--tolerance", arguments.tolerance);
    app.add_option("--inclination", arguments.inclination);
    // CLI11 takes a vector of arguments last one first and uses it up, hence the reversed copy.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        note = std::string("the runs' setup does not read: ") + e.what();
        return false;
    }
    // These four assignments come after the parse, so whatever the words set is overwritten, also
    // by an empty value when the user gave none.
    arguments.flight.scenario = given.scenario;
    arguments.flight.root = given.root;
    arguments.flight.sound = given.sound;
    // Goes along with the value because --sound may stand without a library, which the string
    // alone need not show.
    arguments.flight.soundOption = given.soundOption;
    arguments.seed = seed;
    // PrepareDispersion refuses a number of runs below 1; the set itself is not flown here.
    arguments.runs = 1;
    DispersionSetup setup;
    if (!PrepareDispersion(arguments, setup, note)) return false;
    return FlyNominal(setup, timeout, nominal, note);
}

// Joins first and reports second. A nominal flight that fails costs only its marks in the report,
// while a --nominal that names another scenario ends with status 1 after the merged summary is
// already printed.
int Merge(const DispersionOptions& o, CommandIo& io) {
    std::string error;
    if (!CheckOutputPath("-o", o.mergeOutput, error)) return Fail(io, "merge: " + error);
    for (const std::string& input : o.mergeInputs) {
        std::error_code ec;
        // Compares the files themselves, so two spellings of one path are caught. With the error
        // code given, an output that does not exist yet compares false and passes.
        if (std::filesystem::equivalent(input, o.mergeOutput, ec)) {
            return Fail(io, "merge: -o " + o.mergeOutput + ": is the input " + input + "; expected a file of its own");
        }
    }
    if (!o.mergeReport.empty() && !report::PrepareReportFolder(o.mergeReport, error))
        return Fail(io, "merge: " + error);
    if (!o.nominal.scenario.empty() && o.mergeReport.empty())
        return Fail(io, "merge: --nominal " + o.nominal.scenario + ": the nominal flight is for --report DIR");

    RunStatistics statistics;
    WorstRuns worst(worstKept);
    nlohmann::json first;
    const bool merged = MergeRunFiles(
        o.mergeInputs, o.mergeOutput,
        [&](const nlohmann::json& line) {
            // The first line speaks for the whole set, which holds because the merge refuses lines
            // of another seed or scenario.
            if (first.is_null())
                first = {{"seed", line["seed"]}, {"scenario", line["scenario"]}, {"setup", line["setup"]}};
            statistics.Add(FiguresOf(line));
            worst.Offer(line);
        },
        error);
    if (!merged) return Fail(io, "merge: " + error);
    io.out << "padsim dispersion merge: " << statistics.runs() << " runs from " << o.mergeInputs.size() << " files -> "
           << o.mergeOutput << "\n"
           << statistics.Text();
    if (o.mergeReport.empty()) return 0;
    DispersionPage page;
    page.statistics = &statistics;
    page.worst = worst.lines();
    // Stays null when the inputs held no line at all; the page then says "no runs".
    if (first.is_object()) {
        // get() throws on a value of another type, so each field of the received line is tested
        // before it is read.
        page.scenario = first["scenario"].is_string() ? first["scenario"].get<std::string>() : "";
        page.seed = first["seed"].is_number_unsigned() ? first["seed"].get<std::uint64_t>() : 0;
        if (first["setup"].is_array()) {
            for (const auto& w : first["setup"]) page.words.push_back(w.is_string() ? w.get<std::string>() : w.dump());
        }
        // Another scenario would mark a flight the runs never varied.
        const std::string named = std::filesystem::path(o.nominal.scenario).filename().string();
        // Only the file name counts, not its folder, and the extension may be left out:
        // "some/folder/Demo" matches runs that flew "Demo.scn".
        if (!o.nominal.scenario.empty() && named != page.scenario && named + ".scn" != page.scenario) {
            return Fail(io, "merge: --nominal " + o.nominal.scenario + ": the runs flew " + page.scenario +
                                "; expected that scenario");
        }
        if (!NominalOfWords(page.words, o.nominal, page.seed, o.timeout, page.nominal, page.nominalNote)) {
            // Drops whatever a failed flight may have left, so that the is_object test below sees
            // none.
            page.nominal = nullptr;
        }
    } else {
        page.nominalNote = "no runs";
    }
    if (page.nominal.is_object()) io.out << NominalText(page.nominal);
    return WriteReport(o.mergeReport, page, io) ? 0 : 1;
}

// Set up at program start as an object of the namespace. The lambda adds the options and returns
// the function that runs once they are parsed.
const CommandRegistration registration{Command{
    "dispersion", "Fly a scenario many times with varied inputs (Monte Carlo) and summarise the spread",
    [](CLI::App& app) -> std::function<int(CommandIo&)> {
        // Held by the returned function as well, which keeps the bound fields alive after this
        // lambda ends.
        auto o = std::make_shared<DispersionOptions>();
        AddFlightOptions(app, o->arguments.flight);
        // merge takes no scenario: SCENARIO is checked by hand instead.
        app.get_option("SCENARIO")->required(false);
        app.add_option("--runs", o->arguments.runs, "Number of runs");
        app.add_option("--first", o->arguments.first, "Index of the first run (fly one run again: --first I --runs 1)")
            ->capture_default_str();
        app.add_option("--seed", o->arguments.seed, "Seed of the random draws")->capture_default_str();
        app.add_option("--vary", o->arguments.vary,
                       "NAME=SIGMA  a normal variation per run: thrust, isp, fuel, drymass, drag in % (thrust=1%), "
                       "launch in s (launch=2s)");
        app.add_option("--frame-length", o->arguments.frameLength,
                       "MIN:MAX  each run at a frame length of its own, drawn log-uniform from MIN to MAX s "
                       "(at most 1 s)");
        app.add_option("--periapsis", o->arguments.periapsis,
                       "Target periapsis, km: each run says whether it is within tolerance (with --apoapsis)");
        app.add_option("--apoapsis", o->arguments.apoapsis, "Target apoapsis, km (with --periapsis)");
        app.add_option("--tolerance", o->arguments.tolerance,
                       "Distance from each target that counts as within, km (default 5)");
        app.add_option("--inclination", o->arguments.inclination, "Target inclination, degrees (judged within 0.5)");
        app.add_option("--shard", o->arguments.shard, "K/M  fly only the runs with index mod M = K - 1");
        app.add_option("--jobs", o->jobs, "Runs at once (default: one per core)");
        app.add_option("--timeout", o->timeout,
                       "Wall time one run may take before it is killed and recorded as an error, s")
            ->capture_default_str();
        app.add_option("-o", o->output, "File of the runs' JSON lines");
        app.add_option("--report", o->report, "Write the dispersion report, report.html, into this folder");
        o->merge = app.add_subcommand("merge", "Join run files of shards into one, in run order");
        o->merge->add_option("RUNS", o->mergeInputs, "Run files")->required();
        o->merge->add_option("-o", o->mergeOutput, "The merged file")->required();
        o->merge->add_option("--report", o->mergeReport, "Write the dispersion report of the merged runs");
        // Bound to the same field as the option above, so the default of 300 s holds for merge
        // too.
        o->merge->add_option("--timeout", o->timeout, "Wall time of the nominal flight for the report, s");
        o->merge->add_option("--nominal", o->nominal.scenario,
                             "Fly the report's nominal flight from this scenario (the runs' own), with the runs' "
                             "times and keys");
        o->merge->add_option("--root", o->nominal.root, "Host folder of the --nominal scenario");
        o->nominal.soundOption =
            o->merge->add_option("--sound", o->nominal.sound, "Sound add-on library of the nominal flight")
                ->expected(0, 1)
                ->type_name("[LIB]");
        return [o](CommandIo& io) {
            // Comes first, before a child is started or a file opened.
            batch::CleanUpOnInterrupt();
            return o->merge->parsed() ? Merge(*o, io) : Disperse(*o, io);
        };
    }}};

}  // namespace
}  // namespace padsim::dispersion
