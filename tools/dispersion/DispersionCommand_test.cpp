// padsim dispersion on the demo ascent with the real modules: zero sigmas
// fly the nominal flight to the bit, draws and files are reproducible,
// shards merge into the whole, a crashing or hanging run is recorded as an
// error, the report is one well-formed page, and bad input is one message.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "batch/ChildRunner.h"
#include "dispersion/DispersionRuns.h"
#include "dispersion/Draws.h"
#include "dispersion/LaunchVehicleWatch.h"
#include "padsim/Simulation.h"
#include "report/testing/XmlDocument.h"
#include "test_support/PadsimCommand.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace padsim::dispersion {
namespace {

using nlohmann::json;

// Runs the dispersion command on a demo scenario and compares its flights, files, messages and
// report page with each other and with flights made directly through the library. VariedSet flies
// one set in several ways once and shares the files between its tests, while the other tests fly
// or prepare sets of their own. Flights made without the command go through RunInChildren, so the
// test process itself flies no world before it forks. Most comparisons are exact, down to the bit
// of a number or the byte of a file, as a run must depend on its seed and index alone.
const std::string scenario = PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn";

using Result = test_support::PadsimResult;
using test_support::Padsim;

using test_support::ReadFile;

// A missing file gives an empty vector, so callers assert the size first. A line that is not JSON
// throws and ends the test.
std::vector<json> Lines(const std::string& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) lines.push_back(json::parse(text));
    return lines;
}

// What a line says of the flight itself, without the run's identity.
json FlightPart(json line) {
    // Erasing an absent key does nothing. What is left must equal the object FlightResults gives,
    // key for key, so a new key that only a run's line carries has to be added here.
    for (const char* key : {"run", "seed", "scenario", "setup", "set", "draws", "cutoffReason"}) line.erase(key);
    return line;
}

// A flight may reach its end and still have warned, so both are checked; the dump names the run in
// the failure.
void ExpectCleanRun(const json& line) {
    EXPECT_NE(line["outcome"], "error") << line.dump();
    EXPECT_TRUE(line["warnings"].empty()) << line["warnings"].dump();
}

// The head is taken by value and extended, so one common command can serve many cases.
std::vector<std::string> Words(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The flight padsim run gives, with the results taken as a dispersion run
// takes them: flown in a child, as no world may be flown in this process
// before it forks the runs' children.
json PlainFlight(double until) {
    std::string results;
    // A single job in one child; its output string is the only way the results come back.
    batch::RunInChildren(
        1, {1, 0},
        [&](std::size_t) {
            FlightArguments arguments;
            arguments.scenario = scenario;
            arguments.until = until;
            arguments.keys = {"1:P"};
            FlightPlan plan;
            std::string error;
            // A check in the child would fail a test no one sees: the
            // parent checks the warnings the results carry.
            sim::Simulation simulation;  // unchecked world: its warnings are checked by the parent
            if (!PrepareFlight(arguments, plan, error) || !LoadFlight(simulation, plan, error)) {
                // In the child this becomes an ending other than Finished, and its reason takes
                // the place of the results. The parse below then throws in the parent, where the
                // test sees it.
                throw std::runtime_error(error);
            }
            // Made after the flight is loaded and before the first frame, so it finds the vessels
            // and misses no frame.
            LaunchVehicleWatch watch(simulation.world());
            FlyFrames(simulation, plan, [&](sim::World& world) { watch.AfterFrame(world); });
            return FlightResults(simulation.world(), watch).dump();
        },
        [&](batch::ChildOutcome&& o) { results = o.ending == batch::ChildEnding::Finished ? o.output : o.reason; });
    json flight = json::parse(results);
    ExpectCleanRun(flight);
    return flight;
}

TEST(Dispersion, ZeroSigmasFlyTheNominalFlightToTheBit) {
    test_support::ScratchFolder folder;
    const json plain = PlainFlight(600);
    ASSERT_EQ(plain["outcome"], "orbit") << plain.dump();
    // Each kind of variation is named with a sigma of 0, and the frame length gets a range of one
    // value, so the drawing code runs but can only return the nominal values.
    const Result r =
        Padsim({"dispersion", scenario,    "--key",          "1:P",        "--runs", "3",
                "--jobs",     "3",         "--vary",         "thrust=0%",  "--vary", "isp=0%",
                "--vary",     "fuel=0%",   "--vary",         "drymass=0%", "--vary", "drag=0%",
                "--vary",     "launch=0s", "--frame-length", "0.02:0.02",  "-o",     folder / "runs.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> lines = Lines(folder / "runs.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    for (const json& line : lines) {
        ExpectCleanRun(line);
        // JSON numbers compare exactly, without a tolerance, so one different bit in a figure
        // fails.
        EXPECT_EQ(FlightPart(line), plain) << "run " << line["run"];
        // Draws are factors on the nominal value: with a sigma of 0 the factor is exactly 1.
        EXPECT_EQ(line["draws"]["DemoLauncher.thrust"], 1.0);
        EXPECT_EQ(line["draws"]["frameLength"], 0.02) << "the flight's own --dt";
    }
    EXPECT_NE(r.out.find("runs: 3, orbit 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("orbit: 100.00 %"), std::string::npos) << r.out;
}

// One varied set flown whole, again, as two shards and as one run alone.
class VariedSet : public ::testing::Test {
protected:
    // Runs once for the whole suite, because the flights are slow. The tests only read the files,
    // apart from one that adds a file of its own name, so they do not depend on their order.
    static void SetUpTestSuite() {
        folder_ = new test_support::ScratchFolder();
        // The common options stand here and the caller adds only what differs, so two files can
        // differ only through the seed, the shard or the output path.
        const auto fly = [](const std::vector<std::string>& more) {
            const Result r =
                Padsim(Words({"dispersion",  scenario,    "--key",      "1:P",       "--until",        "300",
                              "--vary",      "thrust=2%", "--vary",     "launch=1s", "--frame-length", "0.01:0.05",
                              "--periapsis", "150",       "--apoapsis", "300",       "--tolerance",    "60",
                              "--runs",      "6",         "--jobs",     "4"},
                             more));
            EXPECT_EQ(r.status, 0) << r.err;
            return r;
        };
        whole_ = fly({"-o", *folder_ / "whole.jsonl", "--report", *folder_ / "report"});
        fly({"-o", *folder_ / "again.jsonl"});
        fly({"--seed", "2", "-o", *folder_ / "seed2.jsonl"});
        // Shard K/M takes the runs with index mod M = K - 1: 2/2 flies runs 1, 3 and 5, and 1/2
        // flies runs 0, 2 and 4.
        fly({"--shard", "2/2", "-o", *folder_ / "even.jsonl"});
        fly({"--shard", "1/2", "-o", *folder_ / "odd.jsonl"});
        // The shard with run 1 is given before the one with run 0, so joining the files end to end
        // would give the wrong order: the merge has to interleave them.
        merged_ = Padsim({"dispersion", "merge", *folder_ / "even.jsonl", *folder_ / "odd.jsonl", "-o",
                          *folder_ / "merged.jsonl", "--report", *folder_ / "merged-report", "--nominal", scenario});
    }
    static void TearDownTestSuite() {
        // Removes the folder only after the last test, as the tests read their files from it.
        delete folder_;
        folder_ = nullptr;
    }
    static std::string File(const std::string& name) { return ReadFile(*folder_ / name); }

    // Static, because the suite's set-up runs before a fixture object exists.
    static test_support::ScratchFolder* folder_;
    static Result whole_, merged_;
};

test_support::ScratchFolder* VariedSet::folder_ = nullptr;
Result VariedSet::whole_, VariedSet::merged_;

TEST_F(VariedSet, SpreadsThePeriapsisAndTheSameSeedGivesTheSameFile) {
    const std::vector<json> lines = Lines(*folder_ / "whole.jsonl");
    ASSERT_EQ(lines.size(), 6u);
    // Sets drop equal values, so a size of six at the end shows that no two runs drew or reached
    // the same number.
    std::set<double> periapses, launches, frameLengths;
    std::size_t within = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["run"], i);
        ExpectCleanRun(lines[i]);
        periapses.insert(lines[i]["periapsis"].get<double>());
        launches.insert(lines[i]["draws"]["launch"].get<double>());
        const double frameLength = lines[i]["draws"]["frameLength"].get<double>();
        EXPECT_GE(frameLength, 0.01);
        EXPECT_LE(frameLength, 0.05);
        frameLengths.insert(frameLength);
        // The tower stands on the ground with a vent of no thrust: no draw
        // can act on it, so none is listed.
        EXPECT_EQ(lines[i]["draws"].size(), 3u) << "the launcher's thrust, the launch offset, the frame length";
        EXPECT_FALSE(lines[i]["draws"].contains("PadTower.thrust"));
        // Judged as tune judges: in orbit, each apsis within 60 km of 150 x 300 km.
        const double periapsis = lines[i]["periapsis"], apoapsis = lines[i]["apoapsis"];
        // An orbit of 190 x 280 km misses by 40 and 20 km and is within; one of 211 x 300 km
        // misses by 61 km and is not.
        const bool expected =
            lines[i]["outcome"] == "orbit" && std::abs(periapsis - 150) <= 60 && std::abs(apoapsis - 300) <= 60;
        EXPECT_EQ(lines[i]["withinTolerance"], expected) << lines[i].dump();
        // The larger of the two misses counts: 190 x 280 km gives 40, not the sum of 60.
        EXPECT_DOUBLE_EQ(lines[i]["missedBy"].get<double>(),
                         std::max(std::abs(periapsis - 150), std::abs(apoapsis - 300)));
        within += expected ? 1 : 0;
    }
    EXPECT_EQ(periapses.size(), 6u);
    EXPECT_EQ(launches.size(), 6u);
    EXPECT_EQ(frameLengths.size(), 6u);
    // The share is pinned only when all six runs are within; otherwise just the line's presence is
    // checked.
    EXPECT_NE(whole_.out.find("within tolerance: " + std::string(within == 6 ? "100.00" : "")), std::string::npos)
        << whole_.out;
    EXPECT_NE(whole_.out.find("draws act on: DemoLauncher (not listed: PadTower"), std::string::npos) << whole_.out;
    EXPECT_NE(whole_.out.find(" runs in orbit): "), std::string::npos) << whole_.out;
    // Four runs fly at once and may end in any order, so equal bytes also show that lines are
    // written in run order.
    EXPECT_EQ(File("whole.jsonl"), File("again.jsonl"));
    // Guards the line above: equal files would prove little if the seed had no effect.
    EXPECT_NE(File("whole.jsonl"), File("seed2.jsonl"));
    EXPECT_NE(whole_.out.find("runs: 6"), std::string::npos) << whole_.out;
    EXPECT_NE(whole_.err.find("padsim dispersion: 6/6 runs"), std::string::npos) << "progress: " << whole_.err;
}

TEST_F(VariedSet, ShardsMergeIntoTheWholeAndARunFliesAgainAlone) {
    ASSERT_EQ(merged_.status, 0) << merged_.err;
    // Equal bytes also mean that a shard's lines describe the whole set of six runs, not the three
    // the shard flew.
    EXPECT_EQ(File("merged.jsonl"), File("whole.jsonl"));
    EXPECT_EQ(Lines(*folder_ / "even.jsonl").size(), 3u);
    EXPECT_NE(merged_.out.find("6 runs from 2 files"), std::string::npos) << merged_.out;

    // The report's command for the worst run, as it stands, flies that run
    // again to the same line.
    std::string error;
    const auto page = xml::XmlParser::Parse(ReadFile(*folder_ / "report/report.html"), error);
    ASSERT_TRUE(page) << error;
    std::string command;
    // The cells belong to the page, which has to stay alive while they are read. The first command
    // in the table is taken.
    for (const auto* cell : page->All("td")) {
        if (cell->text.rfind("padsim dispersion ", 0) == 0) {
            command = cell->text;
            break;
        }
    }
    ASSERT_FALSE(command.empty());
    std::vector<std::string> words;
    std::istringstream split(command);
    // Splitting at blanks gives back the arguments only because none of them holds a blank.
    for (std::string w; split >> w;) words.push_back(w);
    // Counted from the end: the file is the last word, -o the second, 1 the third, --runs the
    // fourth and the index the fifth.
    const std::string run = words[words.size() - 5];  // ... --first I --runs 1 -o run-I.jsonl
    // Only the output path is changed, so that the file lands in the scratch folder.
    words.back() = *folder_ / "again-alone.jsonl";
    words.erase(words.begin());  // "padsim"
    const Result alone = Padsim(words);
    ASSERT_EQ(alone.status, 0) << command << "\n" << alone.err;
    std::istringstream whole(File("whole.jsonl"));
    std::string line;
    for (unsigned long i = 0; i <= std::stoul(run); ++i) std::getline(whole, line);
    // The same flight, a set of its own: one run.
    json again = json::parse(File("again-alone.jsonl")), before = json::parse(line);
    EXPECT_EQ(again["set"], (json{{"first", std::stoul(run)}, {"runs", 1}}));
    // The set is the one part that rightly differs, with six runs before and one now.
    again.erase("set");
    before.erase("set");
    // The draws are compared too, so they may not depend on how many runs a set has or which was
    // flown first.
    EXPECT_EQ(again, before) << command;
}

TEST_F(VariedSet, ReportIsOneWellFormedPageWithItsPlots) {
    // Both pages must pass the same checks; the merged one has its nominal marks only because
    // --nominal was given.
    for (const char* folder : {"report", "merged-report"}) {
        SCOPED_TRACE(folder);
        std::string error;
        const auto page = xml::XmlParser::Parse(ReadFile(*folder_ / (std::string(folder) + "/report.html")), error);
        ASSERT_TRUE(page) << error;
        std::map<std::string, const xml::XmlElement*> plots;
        // Keyed by id, so a plot is found wherever it stands on the page; drawings without an id
        // share the empty key.
        for (const auto* svg : page->All("svg")) plots[svg->Attribute("id")] = svg;
        for (const char* id :
             {"histogram-periapsis", "histogram-apoapsis", "histogram-inclination", "scatter-apsides"}) {
            ASSERT_TRUE(plots.count(id)) << id;
            const auto* plot = plots[id];
            bool nominal = false;
            for (const auto* g : plot->All("g")) nominal = nominal || g->HasClass("nominal");
            EXPECT_TRUE(nominal) << id << ": the nominal run is marked";
        }
        std::size_t bars = 0;
        for (const auto* g : plots["histogram-periapsis"]->All("g")) {
            if (g->HasClass("bars")) bars += g->All("rect").size();
        }
        // Two bars or more mean that the runs did not all fall into one bin.
        EXPECT_GE(bars, 2u);
        EXPECT_EQ(plots["scatter-apsides"]->All("circle").size(), 6u + 1u) << "six runs and the nominal ring";
        std::size_t commands = 0;
        for (const auto* cell : page->All("td")) commands += cell->text.rfind("padsim dispersion ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(commands, 6u) << "the worst ten of six runs: all six";

        // The card: the share in orbit and, with targets, within tolerance.
        const xml::XmlElement* card = nullptr;
        for (const auto* div : page->All("div")) {
            if (div->Attribute("id") == "dispersion-card") card = div;
        }
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->All("tr").size(), 2u);
        // Cells are counted across the rows. With two in a row, index 1 is the value of the first
        // row and index 2 the label of the second.
        EXPECT_NE(card->All("td")[2]->text.find("Within tolerance of 150.0 × 300.0 km"), std::string::npos)
            << card->All("td")[2]->text;
        EXPECT_NE(card->All("td")[1]->text.find("95 % interval"), std::string::npos);
        // Cut-off time and propellant left, their bars coloured by outcome.
        for (const char* id : {"histogram-cutoff", "histogram-propellant"}) {
            ASSERT_TRUE(plots.count(id)) << id;
            std::size_t coloured = 0;
            // Counts only bars with a fill of their own, which is how the outcome shows.
            for (const auto* rect : plots[id]->All("rect")) coloured += rect->Attribute("fill").empty() ? 0 : 1;
            EXPECT_GE(coloured, 1u) << id;
        }
        // What drives the misses: a row per draw listed, largest first.
        const xml::XmlElement* drivers = nullptr;
        for (const auto* table : page->All("table")) {
            if (table->Attribute("id") == "drivers") drivers = table;
        }
        ASSERT_NE(drivers, nullptr);
        const auto rows = drivers->All("tr");
        ASSERT_EQ(rows.size(), 1u + 3u) << "the header, the launcher's thrust, launch, frame length";
        // The bound starts at 2, then falls to the size of the row before.
        double previous = 2;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::string text = rows[r]->All("td")[1]->text;
            // A row without a figure counts as -1, below any absolute value. It may stand only at
            // the end: a row with a number after it would fail.
            const double size = text == "-" ? -1 : std::abs(std::stod(text));
            EXPECT_LE(size, previous) << text;
            previous = size;
        }
        bool reasonColumn = false;
        for (const auto* th : page->All("th")) reasonColumn = reasonColumn || th->text == "cut-off reason";
        EXPECT_TRUE(reasonColumn);
    }
}

// The draws a line leaves out act on nothing: the same run flown with the
// tower's factors all 1 gives the same flight to the bit.
TEST(Dispersion, DrawsLeftOutOfTheLineDoNotChangeTheFlight) {
    // Uses the library rather than the command, because the second flight needs a table of draws
    // changed by hand.
    DispersionArguments arguments;
    arguments.flight.scenario = scenario;
    arguments.flight.until = 200;
    arguments.flight.keys = {"1:P"};
    arguments.vary = {"thrust=3%", "isp=1%", "fuel=1%", "drymass=2%", "drag=10%"};
    arguments.runs = 1;
    DispersionSetup setup;
    std::string error;
    ASSERT_TRUE(PrepareDispersion(arguments, setup, error)) << error;
    const auto inChild = [](const std::function<std::string()>& fly) {
        std::string text;
        batch::RunInChildren(
            1, {1, 0}, [&](std::size_t) { return fly(); },
            [&](batch::ChildOutcome&& o) { text = o.ending == batch::ChildEnding::Finished ? o.output : o.reason; });
        // With exceptions off, text that is not JSON gives a discarded value instead of a throw.
        // The is_object check below catches this for the first flight, the comparison at the end
        // for the second.
        return json::parse(text, nullptr, false);
    };
    const json line = inChild([&] { return FlyRun(setup, 0); });
    ASSERT_TRUE(line.is_object());
    ExpectCleanRun(line);
    EXPECT_FALSE(line["draws"].contains("PadTower.drag"));
    const json withoutTower = inChild([&] {
        // The same seed, index, variations and vessels as FlyRun was given, so this is the same
        // table before the change.
        RunDraws draws = DrawRun(setup.seed, 0, setup.variations, setup.vesselNames);
        // Keeps the test from passing for nothing: with a factor of 1 the replacement below would
        // change no thrust.
        if (draws.table.at("PadTower").thrust == 1.0) throw std::runtime_error("the tower drew no thrust factor");
        draws.table["PadTower"] = sim::VesselVariation{};
        sim::Simulation simulation;  // unchecked world: the parent compares its results, warnings and all
        // Put in before the load, so that the vessels are loaded with the factors already known.
        simulation.world().variations = draws.table;
        std::string loadError;
        if (!LoadFlight(simulation, setup.plan, loadError)) throw std::runtime_error(loadError);
        LaunchVehicleWatch watch(simulation.world());
        FlyFrames(simulation, setup.plan, [&](sim::World& world) { watch.AfterFrame(world); });
        return FlightResults(simulation.world(), watch).dump();
    });
    EXPECT_EQ(FlightPart(line), withoutTower);
}

TEST(Dispersion, ACrashingOrHangingRunIsRecordedAsAnErrorAndTheRestGoOn) {
    DispersionArguments arguments;
    arguments.flight.scenario = scenario;
    arguments.flight.until = 20;
    arguments.flight.keys = {"1:P"};
    arguments.vary = {"drag=5%"};
    arguments.runs = 4;
    DispersionSetup setup;
    std::string error;
    ASSERT_TRUE(PrepareDispersion(arguments, setup, error)) << error;
    RunOptions options;
    options.jobs = 4;
    // Has to be long enough for the real flights of runs 0 and 3, and well below the 60 s that run
    // 2 sleeps.
    options.timeoutSeconds = 3;
    // Stands in for the flight inside the child, so the signal ends that child alone and the test
    // process goes on.
    options.fly = [](const DispersionSetup& s, std::uint64_t run) -> std::string {
        if (run == 1) ::raise(SIGSEGV);
        if (run == 2) std::this_thread::sleep_for(std::chrono::seconds(60));
        return FlyRun(s, run);
    };
    std::vector<json> lines;
    FlyRuns(setup, options, [&](const std::string& text, const json& line) {
        // The two arguments are one line in two forms; the command writes the first and counts the
        // second, so they must agree.
        EXPECT_EQ(json::parse(text), line);
        lines.push_back(line);
    });
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // One line for each run, in run order, though run 2 ends long after run 3.
        EXPECT_EQ(lines[i]["run"], i);
        // Holds for the failed runs too, whose children returned nothing: the draws must be known
        // without the child's result.
        EXPECT_TRUE(lines[i]["draws"].contains("DemoLauncher.drag")) << lines[i].dump();
    }
    ExpectCleanRun(lines[0]);
    ExpectCleanRun(lines[3]);
    EXPECT_EQ(lines[1]["outcome"], "error");
    EXPECT_NE(lines[1]["reason"].get<std::string>().find("signal"), std::string::npos) << lines[1]["reason"];
    EXPECT_EQ(lines[2]["outcome"], "error");
    EXPECT_NE(lines[2]["reason"].get<std::string>().find("time bound"), std::string::npos) << lines[2]["reason"];
    // Null and not 0, which would pass for a real periapsis in the statistics.
    EXPECT_TRUE(lines[2]["periapsis"].is_null());
}

TEST(Dispersion, BadInputIsOneMessageAndExitOne) {
    test_support::ScratchFolder folder;
    // A run's line with just enough in it to be merged. Run, seed and scenario are the parts the
    // cases below bring into conflict.
    const auto line = [](int run, int seed, const std::string& scenarioName) {
        return json{{"run", run},
                    {"seed", seed},
                    {"scenario", scenarioName},
                    {"setup", {scenarioName}},
                    {"set", {{"first", 0}, {"runs", 4}}},
                    {"outcome", "orbit"},
                    {"periapsis", 200},
                    {"apoapsis", 300},
                    {"inclination", 28}}
                   .dump() +
               "\n";
    };
    // Holds runs 0 and 2, which leaves 1 free: the files below use run 1, so the seed or the
    // scenario is the only thing they clash in.
    const std::string a = folder.Write("a.jsonl", line(0, 1, "A.scn") + line(2, 1, "A.scn"));
    const std::string seed2 = folder.Write("seed2.jsonl", line(1, 2, "A.scn"));
    const std::string otherScenario = folder.Write("b.jsonl", line(1, 1, "B.scn"));
    // One file with run 3 before run 1, wrong by itself without a second input.
    const std::string backwards = folder.Write("backwards.jsonl", line(3, 1, "A.scn") + line(1, 1, "A.scn"));
    const std::string notRuns = folder.Write("not.jsonl", "{\"time\": 1}\n");
    const std::string out = folder / "out.jsonl";
    // A good command but for --runs. A case adds the runs and one bad option, so the message can
    // come only from that option.
    const std::vector<std::string> flight = {"dispersion", scenario, "--key", "1:P", "-o", out};
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {"unknown variation", Words(flight, {"--runs", "2", "--vary", "gravity=1%"}), "unknown variation 'gravity'"},
        {"negative sigma", Words(flight, {"--runs", "2", "--vary", "isp=-2%"}), "standard deviation of 0 or more"},
        {"sigma not finite", Words(flight, {"--runs", "2", "--vary", "fuel=inf%"}), "standard deviation of 0 or more"},
        {"shard 0/4", Words(flight, {"--runs", "2", "--shard", "0/4"}), "--shard 0/4: expected K/M with 1 <= K <= M"},
        {"shard 5/4", Words(flight, {"--runs", "2", "--shard", "5/4"}), "--shard 5/4: expected K/M with 1 <= K <= M"},
        {"no runs", Words(flight, {"--runs", "0"}), "--runs: expected a number of runs of 1 or more"},
        {"no output", {"dispersion", scenario, "--runs", "1"}, "-o RUNS.jsonl: expected the file"},
        {"no scenario", {"dispersion", "--runs", "1", "-o", out}, "expected SCENARIO"},
        {"seeds differ", {"dispersion", "merge", a, seed2, "-o", out}, "seed2.jsonl:1: a different seed (2) from"},
        {"scenarios differ",
         {"dispersion", "merge", a, otherScenario, "-o", out},
         "b.jsonl:1: a different scenario (\"B.scn\")"},
        {"a run twice", {"dispersion", "merge", a, a, "-o", out}, "run 0 is also in"},
        {"out of order",
         {"dispersion", "merge", backwards, "-o", out},
         "backwards.jsonl:2: expected runs in increasing order"},
        {"not a run file", {"dispersion", "merge", notRuns, "-o", out}, "not.jsonl:1: expected a run's JSON line"},
        {"output is an input", {"dispersion", "merge", a, "-o", a}, "is the input"},
        {"frame length of 0", Words(flight, {"--runs", "2", "--frame-length", "0:0.03"}), "above 0 s"},
        {"frame lengths reversed", Words(flight, {"--runs", "2", "--frame-length", "0.03:0.01"}),
         "MIN at or below MAX"},
        {"frame length past 1 s", Words(flight, {"--runs", "2", "--frame-length", "0.01:1.5"}), "at most 1 s"},
        {"one apsis", Words(flight, {"--runs", "2", "--periapsis", "200"}), "--periapsis: expected both apsides"},
        {"tolerance alone", Words(flight, {"--runs", "2", "--tolerance", "5"}), "--tolerance: expected the targets"},
        {"periapsis above apoapsis", Words(flight, {"--runs", "2", "--periapsis", "300", "--apoapsis", "200"}),
         "is above --apoapsis"},
    };
    // A failure does not stop the loop, so the name of the case goes into the messages.
    for (const auto& c : cases) {
        const Result r = Padsim(c.arguments);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << " gave: " << r.err;
        // Exactly one line: bad input has to be found before the runs begin, as their progress
        // goes to the same stream.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        // The cases share this path, so a file left by one of them would fail those after it as
        // well.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name << ": nothing written";
    }
}

}  // namespace
}  // namespace padsim::dispersion
