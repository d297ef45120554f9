/*
 * Turns the arguments of a dispersion into a checked setup and works out which runs it selects.
 * PrepareDispersion resets the setup, then checks and fills it step by step, and stops at the
 * first failure, so the setup is fit for use only after it has returned true. The selection
 * functions rely on the ranges checked there, above all a shard between 1 and shards. The words
 * gathered at its end are what FlyAgainCommand later quotes into a shell command.
 */
#include "dispersion/DispersionSetup.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "padsim/ScenarioFile.h"

namespace padsim::dispersion {

namespace {

bool ParseShard(const std::string& text, std::uint64_t& shard, std::uint64_t& shards, std::string& error) {
    // Set before any check so that every early return carries it; cleared on success.
    error = "--shard " + text + ": expected K/M with 1 <= K <= M, e.g. 3/8";
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return false;
    const std::string k = text.substr(0, slash), m = text.substr(slash + 1);
    // Digits only, because strtoull would also take leading blanks and a sign, and turn "-1" into
    // a huge number. A second slash, as in "1/2/3", is refused here too.
    if (k.find_first_not_of("0123456789") != std::string::npos ||
        m.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtoull sets errno on overflow but does not reset it, so one check covers both conversions.
    errno = 0;
    shard = std::strtoull(k.c_str(), nullptr, 10);
    shards = std::strtoull(m.c_str(), nullptr, 10);
    if (errno == ERANGE || shard < 1 || shards < 1 || shard > shards) return false;
    error.clear();
    return true;
}

// An empty word has to be quoted as well, or the shell would drop the argument.
std::string Quoted(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+=.,/:%@") ==
            std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// JSON's text for a double reads back as the same value, where std::to_string keeps six decimals.
// NaN would come out as null, so an inclination is passed only when one was given.
std::string Number(double value) {
    std::string text = nlohmann::json(value).dump();
    return text;
}

constexpr std::int64_t maxRuns = 100'000'000;

// Targets as tune takes them; a tolerance or an inclination alone judges
// nothing, so it is refused rather than quietly ignored.
bool PrepareTargets(const DispersionArguments& a, DispersionSetup& setup, std::string& error) {
    const bool periapsis = !std::isnan(a.periapsis), apoapsis = !std::isnan(a.apoapsis);
    if (!periapsis && !apoapsis) {
        if (std::isnan(a.tolerance) && std::isnan(a.inclination)) return true;
        error = std::string(std::isnan(a.tolerance) ? "--inclination" : "--tolerance") +
                ": expected the targets it judges, --periapsis KM --apoapsis KM";
        return false;
    }
    if (periapsis != apoapsis) {
        error = std::string(periapsis ? "--periapsis" : "--apoapsis") + ": expected both apsides, --periapsis KM " +
                "--apoapsis KM";
        return false;
    }
    const double tolerance = std::isnan(a.tolerance) ? defaultTolerance : a.tolerance;
    if (!CheckOrbitTargets(a.periapsis, a.apoapsis, tolerance, a.inclination, error)) return false;
    setup.judged = true;
    // The flag says whether an inclination was given; the 0 beside it is only filler when none
    // was.
    setup.targets = {a.periapsis, a.apoapsis, tolerance, !std::isnan(a.inclination),
                     std::isnan(a.inclination) ? 0 : a.inclination};
    return true;
}

}  // namespace

bool PrepareDispersion(const DispersionArguments& a, DispersionSetup& setup, std::string& error) {
    // A setup used before keeps nothing, so the lists filled below start empty.
    setup = DispersionSetup{};
    if (!PrepareFlight(a.flight, setup.plan, error)) return false;
    if (!ParseVariations(a.vary, setup.variations, error)) return false;
    if (a.runs < 1) {
        error = "--runs: expected a number of runs of 1 or more";
        return false;
    }
    // More runs than any batch could fly in a lifetime is a mistyped
    // number (one past the range of the option's type arrives here as its
    // largest value, not as an error).
    if (a.runs > maxRuns) {
        error = "--runs: expected at most " + std::to_string(maxRuns) + " runs";
        return false;
    }
    if (a.first < 0) {
        error = "--first: expected a run index of 0 or more";
        return false;
    }
    // Without --shard the setup stays at 1/1, which selects every run.
    if (!a.shard.empty() && !ParseShard(a.shard, setup.shard, setup.shards, error)) return false;
    if (!a.frameLength.empty() && !ParseFrameLengths("--frame-length", a.frameLength, setup.frameLengths, error)) {
        return false;
    }
    if (!PrepareTargets(a, setup, error)) return false;
    // The runs fly in scratch folders of their own (DispersionRuns.h):
    // paths relative to here must still lead to the files.
    for (std::string* path : {&setup.plan.scenario, &setup.plan.root, &setup.plan.sound}) {
        // An empty path means the option was not given and has to stay empty.
        if (!path->empty()) *path = std::filesystem::absolute(*path).lexically_normal().string();
    }
    setup.seed = a.seed;
    setup.first = static_cast<std::uint64_t>(a.first);
    setup.runs = static_cast<std::uint64_t>(a.runs);

    sim::Scenario scenario;
    if (!sim::ReadScenarioFile(setup.plan.scenario, scenario, error)) return false;
    for (const sim::ScenarioVessel& v : scenario.vessels) setup.vesselNames.push_back(v.name);
    setup.scenarioName = std::filesystem::path(setup.plan.scenario).filename().string();

    const FlightArguments& f = a.flight;
    // Taken from the arguments as typed, not from the plan, whose paths are absolute by now; a
    // command with relative paths must therefore be run from the same folder. Seed, first run and
    // run count are left out because FlyAgainCommand adds its own.
    setup.words.push_back(f.scenario);
    if (!f.root.empty()) setup.words.insert(setup.words.end(), {"--root", f.root});
    setup.words.insert(setup.words.end(), {"--until", Number(f.until), "--dt", Number(f.dt)});
    for (const auto& k : f.keys) setup.words.insert(setup.words.end(), {"--key", k});
    for (const auto& t : f.throttles) setup.words.insert(setup.words.end(), {"--throttle", t});
    for (const auto& x : f.focus) setup.words.insert(setup.words.end(), {"--focus", x});
    if (!f.sound.empty()) setup.words.insert(setup.words.end(), {"--sound", f.sound});
    for (const Variation& v : setup.variations) setup.words.insert(setup.words.end(), {"--vary", v.text});
    if (setup.frameLengths.given) setup.words.insert(setup.words.end(), {"--frame-length", a.frameLength});
    // The tolerance is written even when it is the default, so a run flown again is judged by the
    // same figure.
    if (setup.judged) {
        setup.words.insert(setup.words.end(),
                           {"--periapsis", Number(setup.targets.periapsis), "--apoapsis",
                            Number(setup.targets.apoapsis), "--tolerance", Number(setup.targets.tolerance)});
        if (setup.targets.withInclination)
            setup.words.insert(setup.words.end(), {"--inclination", Number(setup.targets.inclination)});
    }
    return true;
}

// With first 10, runs 20 and shard 1/8, the offset is (0 + 8 - 2) % 8 = 6, so the shard starts at
// run 16; (30 - 16 + 7) / 8 = 2 runs, 16 and 24.
std::uint64_t SelectedRunCount(const DispersionSetup& s) {
    const std::uint64_t end = s.first + s.runs;
    // Adding shards before subtracting keeps the unsigned sum from going below zero.
    const std::uint64_t offset = (s.shard - 1 + s.shards - s.first % s.shards) % s.shards;
    const std::uint64_t start = s.first + offset;
    // A shard can miss a short range altogether; end - start would then wrap around.
    return start >= end ? 0 : (end - start + s.shards - 1) / s.shards;
}

// Must use the same offset as SelectedRunCount. The job counts from 0 and is not checked against
// that count.
std::uint64_t SelectedRun(const DispersionSetup& s, std::uint64_t job) {
    const std::uint64_t offset = (s.shard - 1 + s.shards - s.first % s.shards) % s.shards;
    return s.first + offset + job * s.shards;
}

std::string FlyAgainCommand(const std::vector<std::string>& words, std::uint64_t seed, std::uint64_t run) {
    std::string command = "padsim dispersion";
    for (const std::string& w : words) command += " " + Quoted(w);
    command += " --seed " + std::to_string(seed) + " --first " + std::to_string(run) + " --runs 1 -o run-" +
               std::to_string(run) + ".jsonl";
    return command;
}

// The variations stay in the list with sigma 0, so their draws are exactly 1, or 0 for the launch
// offset, and are still named on the line. The run index then no longer matters to the flight.
DispersionSetup NominalOf(const DispersionSetup& setup) {
    DispersionSetup nominal = setup;
    for (Variation& v : nominal.variations) v.sigma = 0;
    // At the flight's own --dt: the nominal is the flight padsim run flies.
    nominal.frameLengths = FrameLengths{};
    return nominal;
}

}  // namespace padsim::dispersion
