// padsim tune SCENARIO: tunes the numbers of a launcher's guidance file by
// flying the launcher until its payload reaches the orbit asked for.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "HostPaths.h"
#include "batch/ChildRunner.h"
#include "batch/Interrupts.h"
#include "dispersion/FrameLengths.h"
#include "dispersion/VariationOptions.h"
#include "flight/FlightPlan.h"
#include "padsim/ScenarioFile.h"
#include "report/LauncherGuidance.h"
#include "report/RunReport.h"
#include "tune/CandidateFlight.h"
#include "tune/ConvergencePlot.h"
#include "tune/ScratchHost.h"
#include "tune/TuneCard.h"
#include "tune/TuneSearch.h"
#include "tune/Validation.h"

namespace padsim {

namespace {

namespace fs = std::filesystem;
using tune::FlightOutcome;

// The initial values are the command's defaults, and the help text takes several of them from here
// through capture_default_str, so a change here shows there too.
struct TuneOptions {
    FlightArguments flight;
    // The two apsides are required options, so parsing replaces these NaNs; for the inclination,
    // NaN stays as the mark that it was not given.
    double periapsis = std::numeric_limits<double>::quiet_NaN();    // km
    double apoapsis = std::numeric_limits<double>::quiet_NaN();     // km
    double tolerance = 5;                                           // km
    double inclination = std::numeric_limits<double>::quiet_NaN();  // deg, NaN: not judged
    int jobs = 0;                                                   // 0: one per core
    long budget = 2000;
    std::vector<std::string> vary;
    std::string output, report;
    // The ensemble: each candidate flown `ensemble` times with the
    // dispersion's variations and frame lengths.
    int ensemble = 0;
    std::vector<std::string> disperse;
    std::string frameLength;
    std::uint64_t seed = 1;
    double share = 0.95;
    std::int64_t validation = 1000;  // runs of the validation dispersion; 0: none
};

// Returns the command's exit code, so that a caller can report and leave in one statement. The
// helpers called by Tune fill an error string and leave the printing to this.
int Fail(CommandIo& io, const std::string& message) {
    io.err << "padsim tune: " << message << "\n";
    return 1;
}

// Stops at the first problem and names the option at fault in error. It checks values and
// combinations of options alone; the texts of --disperse and --frame-length are parsed afterwards
// in Tune.
bool CheckTargets(const TuneOptions& o, std::string& error) {
    if (!CheckOrbitTargets(o.periapsis, o.apoapsis, o.tolerance, o.inclination, error)) return false;
    if (o.budget < 1) {
        error = "--budget: expected at least 1 flight";
        return false;
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(o.share > 0 && o.share <= 1)) {
        error = "--share: expected a share of the ensemble's flights above 0 and at most 1, e.g. 0.95";
        return false;
    }
    if (o.ensemble < 0) {
        error = "--ensemble: expected a number of flights per candidate of 1 or more";
        return false;
    }
    // The variations apply to an ensemble's flights, so giving one without --ensemble is refused
    // rather than silently ignored. The same holds for the frame length below.
    if (o.ensemble == 0 && !o.disperse.empty()) {
        error = "--disperse " + o.disperse.front() + ": expected --ensemble N, the flights to vary it over";
        return false;
    }
    if (o.ensemble == 0 && !o.frameLength.empty()) {
        error = "--frame-length " + o.frameLength + ": expected --ensemble N, the flights to vary it over";
        return false;
    }
    // The converse case: with neither variations nor frame lengths, nothing would tell the N
    // flights of a candidate apart. One of the two options is enough.
    if (o.ensemble > 0 && o.disperse.empty() && o.frameLength.empty()) {
        error = "--ensemble " + std::to_string(o.ensemble) +
                ": expected --disperse NAME=SIGMA or --frame-length MIN:MAX to vary its flights";
        return false;
    }
    if (o.validation < 0) {
        error = "--validation: expected a number of runs of 0 (none) or more";
        return false;
    }
    if (o.jobs < 0) {
        error = "--jobs: expected at least 1 (or leave it out for one per core)";
        return false;
    }
    return true;
}

// Binary mode keeps line ends as they are, so offsets into the text match the file's bytes. An
// empty file reads as empty text and returns true: inserting nothing sets the failbit of s, not of
// in. Tune then refuses it for having no entries.
bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in) || in.eof();
}

// A nominal tune is described by its best orbit, an ensemble by its count within tolerance and
// mean distance, since its flights end in different orbits. Used for both the command's result
// line and the card.
std::string Describe(const tune::StartResult& best, const tune::SearchSettings& settings) {
    if (settings.ensemble.size == 0) return tune::DescribeOrbit(best.bestOutcome);
    std::ostringstream text;
    text.precision(1);
    text << std::fixed << best.bestEnsemble.within << " of " << best.bestEnsemble.flights
         << " flights within tolerance, mean distance " << best.bestEnsemble.meanDistance << " km";
    return text.str();
}

// Uses the stream's default format, not a fixed number of decimals, so the share reads about as it
// was typed: 0.95 gives "95 %" and 0.975 gives "97.5 %".
std::string SharePercent(double share) {
    std::ostringstream text;
    text << 100 * share << " %";
    return text.str();
}

// Another seed than the ensemble's, so that no flight of the search is
// flown again: the validation's flights are new to the file.
std::uint64_t ValidationSeed(std::uint64_t seed) { return seed + 1; }

// The report's flight, flown from the tuned file in a child like every
// other flight; the page gains the search's convergence.
bool WriteReport(const TuneOptions& o, const FlightPlan& plan, const std::string& guidanceFile, const std::string& text,
                 const std::string& scratch, const tune::SearchResult& search, const std::string& card,
                 std::string& error) {
    // Made absolute here, before the child flies, because a flight works in a folder of its own
    // and a relative path would be resolved against that.
    const std::string reportFolder = fs::absolute(o.report).string();
    const std::string convergence = tune::ConvergencePlotSvg(search, o.tolerance);
    // Stays false until the parent's callback sees the child finish. The flight's lambda runs in
    // the child, where setting a captured variable would not reach this process; the string it
    // returns is not looked at.
    bool written = false;
    batch::RunInChildren(
        1, {1, 0},
        [&](std::size_t) {
            // The card and the figure are given to the report before the flight is flown into it.
            // Both were made in the parent, so the child needs nothing back from the search.
            report::RunReport flightReport(reportFolder);
            flightReport.SetOpeningCard(card);
            flightReport.AddFigure("Search convergence", convergence);
            tune::FlyCandidate(tune::Candidate{&plan, guidanceFile, text, scratch}, &flightReport);
            return std::string("written");
        },
        [&](batch::ChildOutcome&& child) {
            written = child.ending == batch::ChildEnding::Finished;
            if (!written) error = "--report " + o.report + ": the report's flight failed: " + child.reason;
        });
    return written;
}

// Runs the whole command: check the options and the launcher, search, write the file, then
// validate and report. What can be refused is checked before the first flight, as a search may
// take long. Returns 0 if the targets were met and 1 otherwise, even though the best file has been
// written by then. Progress goes to io.err and results to io.out, so the output can be piped.
int Tune(TuneOptions o, CommandIo& io) {
    batch::CleanUpOnInterrupt();  // before the search starts its threads
    std::string error;
    FlightPlan plan;
    if (!PrepareFlight(o.flight, plan, error)) return Fail(io, error);
    if (!CheckTargets(o, error)) return Fail(io, error);
    tune::Ensemble ensemble;
    ensemble.size = o.ensemble;
    ensemble.seed = o.seed;
    ensemble.share = o.share;
    // Parsed even without an ensemble, but the list is then empty, since CheckTargets has refused
    // the other case.
    if (!dispersion::ParseVariations(o.disperse, ensemble.variations, error, "--disperse")) return Fail(io, error);
    if (!o.frameLength.empty() &&
        !dispersion::ParseFrameLengths("--frame-length", o.frameLength, ensemble.frameLengths, error)) {
        return Fail(io, error);
    }
    if (o.output.empty()) return Fail(io, "-o: expected the file to write the tuned guidance to");
    // The output and the report folder are checked now, so that an unusable path shows at once and
    // not after the search.
    if (!CheckOutputPath("-o", o.output, error)) return Fail(io, error);
    if (!o.report.empty() && !report::PrepareReportFolder(o.report, error)) return Fail(io, error);
    // The flights work in folders of their own.
    plan.scenario = fs::absolute(plan.scenario).string();
    // An empty sound path means there is none and has to stay empty; making it absolute would no
    // longer leave it so.
    if (!plan.sound.empty()) plan.sound = fs::absolute(plan.sound).string();

    report::LauncherGuidance launcher;
    // The checks that follow go from the general to the particular: a vessel in focus, that vessel
    // a launcher, a guidance file named, and the file found. Each relies on the one before, and
    // each has its own message to say which step is missing.
    if (!report::FindLauncherGuidance(plan.scenario, plan.root, launcher, error)) return Fail(io, error);
    if (launcher.vessel.empty()) return Fail(io, plan.scenario + ": no vessel has the focus at the start");
    if (!launcher.launcher) {
        return Fail(io, plan.scenario + ": " + launcher.vessel +
                            ", in focus at the start, is not a launcher (its class is not served by the multistage "
                            "module): expected the launcher to tune in focus");
    }
    if (launcher.nameAsRead.empty()) {
        return Fail(io, plan.scenario + ": launcher " + launcher.vessel +
                            " has no guidance file: expected a GUIDANCE_FILE line in its block");
    }
    if (launcher.path.empty()) {
        return Fail(io, plan.scenario + ": launcher " + launcher.vessel + "'s guidance file " + launcher.nameAsRead +
                            " is not found below " + plan.root);
    }
    std::string text;
    if (!ReadWhole(launcher.path, text)) return Fail(io, launcher.path + ": cannot be read");
    // Keeps the text together with the places of its numbers. This file stays the reference for
    // the whole command: the space is built on it, and the card's "as given" column is read from
    // it.
    const tune::GuidanceFile file = tune::ReadGuidanceText(launcher.path, text);
    if (file.entries.empty()) return Fail(io, launcher.path + ":1: expected a guidance entry (time=command(...))");
    // A scratch host replaces a file below the host folder, so a guidance file elsewhere would be
    // flown unchanged by every candidate.
    if (!tune::GuidanceBelowHost(plan.root, launcher.path)) {
        return Fail(io, launcher.path + ": the guidance file lies outside the host folder " + plan.root +
                            ": tune flies its candidates in a copy of the host folder");
    }

    // Starts from the default numbers, then applies each --vary in the order given. Each works on
    // the space the previous ones left, so the order of the options can matter.
    tune::TuneSpace space = tune::DefaultSpace(file, plan.until, o.apoapsis);
    for (const std::string& varyText : o.vary) {
        if (!tune::ApplyVary(file, varyText, plan.until, o.apoapsis, space, error)) return Fail(io, error);
    }
    // Can also happen when --vary keeps the defaults as written with =fixed and adds no other
    // number.
    if (space.numbers.empty()) {
        return Fail(io, launcher.path + ": nothing to tune (no pitch programme or target, and no --vary)");
    }

    tune::SearchSettings settings;
    // A missing inclination becomes a false flag and the value 0, so that NaN does not travel on
    // into the scores, where each comparison with it would be false.
    settings.targets = {o.periapsis, o.apoapsis, o.tolerance, !std::isnan(o.inclination),
                        std::isnan(o.inclination) ? 0 : o.inclination};
    settings.budget = o.budget;
    settings.jobs = o.jobs > 0 ? o.jobs : batch::DefaultJobs();
    // The vessel names are read for an ensemble only; a nominal tune does not need to parse the
    // scenario here.
    if (ensemble.size > 0) {
        sim::Scenario scenario;
        if (!sim::ReadScenarioFile(plan.scenario, scenario, error)) return Fail(io, error);
        for (const sim::ScenarioVessel& v : scenario.vessels) ensemble.vesselNames.push_back(v.name);
    }
    settings.ensemble = ensemble;
    settings.guidanceFile = launcher.path;
    // Made by mkdtemp: a predictable name could be planted beforehand (a
    // symbolic link there would have the candidates' guidance written
    // wherever it leads). Removed on every way out, an interrupt included.
    const batch::ScratchFolder scratchFolder("padsim-tune");
    if (scratchFolder.path().empty()) return Fail(io, "no scratch folder: " + scratchFolder.error());
    const fs::path scratch = scratchFolder.path();
    settings.scratchFolder = scratch.string();
    // The longest host folder a flight of the search gets.
    const std::string longestHost = (fs::path(tune::ScratchFolderOf(settings.scratchFolder, tune::searchStarts,
                                                                    o.budget * std::max(1, o.ensemble))) /
                                     "host")
                                        .string();
    // Checks the longest path the search can need before anything flies. The flight number in it
    // counts ensemble flights: a budget of 2000 with 32 flights each goes up to 64000, two digits
    // more than the 640 of a budget of 20.
    if (!CheckHostFolderLength(longestHost, error))
        return Fail(io, "the scratch folder (TMPDIR) is too long: " + error);
    // Lies beside the output file and not in the scratch folder, which is removed when the command
    // ends. An output tuned.txt gives tuned.txt-failed-flights.
    settings.keptFolder = fs::absolute(o.output).string() + "-failed-flights";

    if (ensemble.size == 0) {
        io.err << "padsim tune: tuning " << space.numbers.size() << " numbers of " << launcher.path << " in up to "
               << o.budget << " flights, " << settings.jobs << " at once\n";
    } else {
        io.err << "padsim tune: tuning " << space.numbers.size() << " numbers of " << launcher.path << " in up to "
               << o.budget << " candidates of " << ensemble.size << " flights each (seed " << ensemble.seed << "), "
               << tune::StartsAtOnce(settings) * tune::FlightsAtOnce(settings) << " flights at once\n";
    }
    tune::EnsembleResult asGiven;
    // Flown before any search because the result is used three times: to choose the file to start
    // from, in the printed comparison and on the card.
    if (ensemble.size > 0) asGiven = tune::FlyEnsemble(file, text, plan, settings);
    // An ensemble's candidates that fall back all rank alike, far from
    // the targets: searched from a poor file its search wanders among
    // them. So it begins where the nominal tune ends, a file whose nominal
    // flight reaches the orbit (on the demo with every end angle at 45°,
    // 99.8 % of fresh runs in orbit against 73.9 % from the file as given),
    // unless the file as given ranks better on the ensemble: a file tuned
    // for dispersion already is a better start than the nominal tune, which
    // may leave its basin (on the demo, a file with 24 of 32 flights within
    // was searched from a nominal tune's file and written with 20).
    tune::GuidanceFile searched = file;
    long nominalFlights = 0;
    double nominalSeconds = 0;
    if (ensemble.size > 0) {
        // The same settings with an empty ensemble, so one flight judges a candidate. The budget
        // is copied too and not shared: with 2000 and an ensemble of 32, up to 2000 nominal
        // flights come first, then up to 2000 candidates of 32 flights.
        tune::SearchSettings nominal = settings;
        nominal.ensemble = tune::Ensemble{};
        io.err << "padsim tune: first the nominal flight, in up to " << o.budget << " flights\n";
        const tune::SearchResult first = tune::Search(file, space, plan, nominal, io.err);
        const tune::StartResult& firstBest = first.starts[first.best];
        nominalFlights = first.flights;
        nominalSeconds = first.seconds;
        // Remains the file as given if the nominal search has no best values to offer.
        tune::GuidanceFile nominalFile = file;
        if (!firstBest.bestValues.empty()) {
            // Parsed again and not just replaced as text, because the next search puts its values
            // in at the places recorded for this text.
            nominalFile = tune::ReadGuidanceText(file.path, tune::TextWithValues(file, space, firstBest.bestValues));
        }
        // Flown on the same ensemble settings as the file as given, so the two scores below can be
        // compared.
        const tune::EnsembleResult nominalOnEnsemble = tune::FlyEnsemble(nominalFile, nominalFile.text, plan, settings);
        nominalFlights += static_cast<long>(nominalOnEnsemble.flights);
        // A lower score is better. The comparison is strict, so on a tie the search starts from
        // the nominal tune's file.
        const bool fromGiven =
            tune::EnsembleScore(asGiven, settings.targets) < tune::EnsembleScore(nominalOnEnsemble, settings.targets);
        io.err << "padsim tune: the nominal tune ends at " << tune::DescribeOrbit(firstBest.bestOutcome) << " ("
               << nominalOnEnsemble.within << " of " << nominalOnEnsemble.flights
               << " ensemble flights within tolerance, the file as given " << asGiven.within
               << "); now the ensemble from " << (fromGiven ? "the file as given" : "its file") << "\n";
        if (!fromGiven) searched = nominalFile;
        // Set whichever file was chosen, and after the copy for the nominal search was taken, so
        // it applies to the ensemble search alone.
        settings.fromValuesAsRead = true;
    }
    tune::SearchResult search = tune::Search(searched, space, plan, settings, io.err);
    // Adds the nominal stage, so that the flights and the time printed and shown on the card are
    // not those of the second search alone. Both are zero without an ensemble.
    search.flights += nominalFlights;
    search.seconds += nominalSeconds;
    const tune::StartResult& best = search.starts[search.best];
    // The values are put into the searched file, not the file as given, because the search ran on
    // that text. With no best values, its text is written unchanged.
    const std::string tuned =
        best.bestValues.empty() ? searched.text : tune::TextWithValues(searched, space, best.bestValues);
    // Written before the validation and the report, and whether or not the targets were met, so a
    // failure in those later steps does not lose the result of the search.
    if (!sim::WriteFileAtomically(o.output, tuned, error)) return Fail(io, error);

    const FlightOutcome& outcome = best.bestOutcome;
    // Judged by the search's own flights. The validation below is information for the user and
    // changes neither this nor the exit code.
    const bool met = tune::StartMet(best, settings);
    std::ostringstream time;
    time.precision(1);
    time << std::fixed << search.seconds;
    io.out << "padsim tune " << plan.scenario << ": " << Describe(best, settings) << " after " << search.flights
           << " flights in " << time.str() << " s; wrote " << o.output << "\n";
    if (ensemble.size > 0) {
        std::ostringstream given;
        given.precision(1);
        given << std::fixed << asGiven.within << " of " << asGiven.flights
              << " flights within tolerance, mean distance " << asGiven.meanDistance << " km";
        io.out << "the file as given: " << given.str() << "\n";
    }
    tune::ValidationSettings validation;
    validation.runs = static_cast<std::uint64_t>(o.validation);
    validation.seed = ValidationSeed(ensemble.seed);
    validation.jobs = settings.jobs;
    std::optional<tune::Validation> validatedWritten, validatedGiven;
    // Needs an ensemble, whose variations it draws from. In a nominal tune the default of 1000
    // runs therefore has no effect.
    if (ensemble.size > 0 && o.validation > 0) {
        io.err << "padsim tune: validating the written file and the file as given in " << o.validation
               << " runs each (seed " << validation.seed << ")\n";
        // Both validations get the same variations, targets, seed and number of runs, so a
        // difference between their shares comes from the guidance and not from other settings.
        validatedWritten = tune::Validate(plan, launcher.path, tuned, (scratch / "validation").string(), ensemble,
                                          settings.targets, validation);
        validatedGiven = tune::Validate(plan, launcher.path, text, "", ensemble, settings.targets, validation);
        io.out << "validation, " << o.validation << " runs (seed " << validation.seed << "):\n"
               << "  written file:  " << tune::ValidationText(*validatedWritten) << "\n"
               << "  file as given: " << tune::ValidationText(*validatedGiven) << "\n";
    }
    if (!o.report.empty()) {
        tune::TuneCardContent card;
        card.targets = settings.targets;
        card.met = met;
        card.outcome = Describe(best, settings);
        card.flights = search.flights;
        card.seconds = search.seconds;
        card.ensemble = ensemble;
        card.written = best.bestEnsemble;
        card.given = asGiven;
        // The card holds plain pointers into the two optionals, which outlive it. They stay null
        // when no validation was flown, and the card then leaves those rows out.
        card.validationWritten = validatedWritten ? &*validatedWritten : nullptr;
        card.validationGiven = validatedGiven ? &*validatedGiven : nullptr;
        card.validationSeed = validation.seed;
        // Compares with the file as given, not with the searched one: after a nominal stage the
        // "as given" column would otherwise show that stage's numbers.
        card.numbers = tune::TunedNumbers(file, space, tuned);
        // A failed report ends the command with 1 even if the targets were met; the tuned file is
        // already in place by then.
        if (!WriteReport(o, plan, launcher.path, tuned, (scratch / "report").string(), search, tune::TuneCardHtml(card),
                         error)) {
            return Fail(io, error);
        }
    }
    // For an ensemble the message gives the count reached and the share asked for, since no single
    // orbit has a distance left. With 24 of 32 flights and a share of 0.95 it sets "24 of 32"
    // against "95 %".
    if (!met && ensemble.size > 0) {
        return Fail(io, "the targets were not met within " + std::to_string(o.budget) +
                            " candidates: " + std::to_string(best.bestEnsemble.within) + " of " +
                            std::to_string(best.bestEnsemble.flights) + " flights within tolerance, " +
                            SharePercent(o.share) + " asked for (the best file is written to " + o.output + ")");
    }
    // Reached by a nominal tune only, as the branch above has returned for an ensemble. The
    // distance is that of the best flight.
    if (!met) {
        std::ostringstream left;
        left.precision(1);
        left << std::fixed << tune::DistanceLeft(outcome, settings.targets);
        return Fail(io, "the targets were not met within " + std::to_string(o.budget) + " flights: " + left.str() +
                            " km left (the best file is written to " + o.output + ")");
    }
    return 0;
}

const CommandRegistration registration{Command{
    "tune", "Tune a launcher's guidance file by flying it until it reaches an orbit",
    [](CLI::App& app) -> std::function<int(CommandIo&)> {
        // Shared, because this function returns before the command line is parsed: CLI11 writes
        // into these fields later, and the returned function reads them later still. Capturing o
        // by value there keeps them alive.
        auto o = std::make_shared<TuneOptions>();
        AddFlightOptions(app, o->flight);
        // Required, so that the NaN the field starts with does not reach Tune as a target.
        app.add_option("--periapsis", o->periapsis, "Target periapsis, km above the mean surface")->required();
        app.add_option("--apoapsis", o->apoapsis, "Target apoapsis, km above the mean surface")->required();
        app.add_option("--tolerance", o->tolerance, "Distance from each target that counts as met, km")
            ->capture_default_str();
        app.add_option("--inclination", o->inclination, "Target inclination, degrees (judged within 0.5)");
        app.add_option("--jobs", o->jobs, "Flights at once (default: one per core)");
        app.add_option("--budget", o->budget, "Candidate files at most (each flown once, or N times with --ensemble)")
            ->capture_default_str();
        app.add_option("--ensemble", o->ensemble,
                       "N  fly each candidate N times with the --disperse variations and --frame-length, the same "
                       "N flights for every candidate");
        app.add_option("--disperse", o->disperse,
                       "NAME=SIGMA  a variation of the ensemble's flights, as dispersion --vary takes it (thrust=1%, "
                       "launch=2s)");
        app.add_option("--frame-length", o->frameLength,
                       "MIN:MAX  each ensemble flight at a frame length of its own, drawn log-uniform, s");
        app.add_option("--seed", o->seed, "Seed of the ensemble's draws")->capture_default_str();
        app.add_option("--share", o->share, "Share of the ensemble's flights within tolerance that meets the targets")
            ->capture_default_str();
        app.add_option("--validation", o->validation,
                       "Runs of the dispersion flown at the end, with another seed, for the written file and the "
                       "file as given (0: none)")
            ->capture_default_str();
        // ARG counts as in TunedNumbers: 0 is the entry's time, 1 its first argument. The text is
        // kept as typed here and is parsed by ApplyVary once the guidance file has been read.
        app.add_option("--vary", o->vary,
                       "LINE:ARG[=LOW:HIGH|=fixed]  tune another number (ARG 0 the time) or keep a default as written");
        app.add_option("-o,--output", o->output, "The tuned guidance file to write")->required();
        app.add_option("--report", o->report, "Write the tuned flight's report and the search's convergence here");
        // Tune takes its options by value, so each run works on a copy and leaves the parsed ones
        // as they were.
        return [o](CommandIo& io) { return Tune(*o, io); };
    }}};

}  // namespace
}  // namespace padsim
