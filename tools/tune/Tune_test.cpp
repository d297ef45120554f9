// padsim tune: the numbers it varies and the file it writes back, the bad
// inputs it refuses, and a real search: the tiny launcher of the examples
// tuned from a guidance file that leaves its probe sub-orbital to an orbit
// within the tolerance, the same file whatever the number of jobs.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "CommandRegistry.h"
#include "report/testing/XmlDocument.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"
#include "tune/TuneSpace.h"

namespace padsim::tune {
namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

// Reads the example file through the same reader the command uses. The path is glued together at
// compile time, so PADSIM_EXAMPLES_DIR must be a string literal. The line numbers, names and
// ranges expected below rest on this file's contents: an entry added to or moved in the example
// changes them.
GuidanceFile DemoGuidance() {
    const std::string path = PADSIM_EXAMPLES_DIR "/Config/Multistage/DemoGuidance.txt";
    return ReadGuidanceText(path, ReadFile(path));
}

// Every line with the fields the space tunes (and ties) blanked out: two
// files that differ only in their tuned numbers give the same lines.
std::string WithoutTunedNumbers(const GuidanceFile& file, const TuneSpace& space) {
    // A place is a begin and end offset into the file's text. The space's entry indexes are used
    // as they are, so the file passed in may be another than the one the space was made from,
    // provided its entries stand in the same order.
    std::vector<multistage::GuidanceFieldPlace> places;
    auto place = [&](std::size_t entry, int argument) {
        const auto& p = file.entries[entry].places;
        // Argument 0 is the entry's time and has a place of its own. The command's arguments count
        // from 1 but are stored from 0, so argument 2 is args[1].
        places.push_back(argument == 0 ? p.time : p.args[argument - 1]);
    };
    for (const TunedNumber& n : space.numbers) place(n.entry, n.argument);
    for (const TiedNumber& t : space.ties) place(t.entry, t.argument);
    // Last place first: a replacement changes the length of the text behind it, so working
    // backwards keeps the offsets still to be used valid.
    std::sort(places.begin(), places.end(), [](auto& a, auto& b) { return a.begin > b.begin; });
    std::string text = file.text;
    // One mark whatever the width of the number, so that "40.50" in one file and "42" in the other
    // compare equal, while a changed blank beside them still shows.
    for (const auto& p : places) text.replace(p.begin, p.end - p.begin, "#");
    return text;
}

TEST(TuneSpace, TheDefaultsAreTheEndAnglesTheLaterStartTimesAndTheTarget) {
    const GuidanceFile file = DemoGuidance();
    const TuneSpace space = DefaultSpace(file, 600, 260);
    std::vector<std::string> names;
    for (const TunedNumber& n : space.numbers) names.push_back(n.name);
    EXPECT_EQ(names, (std::vector<std::string>{"line 3 pitch end angle", "line 4 pitch time", "line 4 pitch end angle",
                                               "line 5 target apoapsis", "line 7 pitch time", "line 7 pitch end angle",
                                               "line 8 pitch time", "line 8 pitch end angle"}));
    // Each later programme starts where the one before ends, and keeps doing so.
    ASSERT_EQ(space.ties.size(), 3u);
    // Argument 1 of a pitch programme is the angle it starts from and argument 2 the one it ends
    // at, so each tie must sit on argument 1.
    for (const TiedNumber& t : space.ties) EXPECT_EQ(t.argument, 1);
    // A tuned time stays between the untuned entries around it.
    EXPECT_EQ(space.numbers[1].low, 20);
    EXPECT_EQ(space.numbers[1].high, 120);  // the target entry after it, also at 120
    EXPECT_EQ(space.numbers[4].low, 200);   // the fairing
    EXPECT_EQ(space.numbers[4].high, 580);  // the jettison
}

TEST(TuneSpace, TheWrittenFileDiffersFromTheReadOneOnlyInTheTunedNumbers) {
    const GuidanceFile file = DemoGuidance();
    const TuneSpace space = DefaultSpace(file, 600, 260);
    // Both ends of the ranges and a point inside them, the same coordinate for every number. The
    // ends put times right on their neighbours, and the inner point gives values that have to be
    // rounded.
    for (const double u : {0.0, 0.37, 1.0}) {
        SCOPED_TRACE(u);
        const std::vector<double> values = ValuesAt(file, space, std::vector<double>(space.numbers.size(), u));
        // Written and then read again by the launcher's reader, so the checks below see the
        // numbers as a flight would, not as the search holds them.
        const GuidanceFile written = ReadGuidanceText("written", TextWithValues(file, space, values));
        // Fatal, because the loops below use indexes from the original file on the written one.
        ASSERT_EQ(written.entries.size(), file.entries.size());
        EXPECT_EQ(WithoutTunedNumbers(written, space), WithoutTunedNumbers(file, space));
        // The launcher reads back the values the search flew.
        for (std::size_t i = 0; i < space.numbers.size(); ++i) {
            // Holds only because ValuesAt has already rounded: the text carries the whole value,
            // and reading it back loses nothing.
            EXPECT_DOUBLE_EQ(NumberAsRead(written, space.numbers[i].entry, space.numbers[i].argument), values[i])
                << space.numbers[i].name;
        }
        for (const TiedNumber& t : space.ties) {
            // A tied number has no value of its own. It must read back as the value of the number
            // it follows, or a pitch programme would begin with a jump.
            EXPECT_DOUBLE_EQ(NumberAsRead(written, t.entry, t.argument), values[t.follows]);
        }
        // Times in file order, so the entries run when they say.
        for (std::size_t e = 1; e < written.entries.size(); ++e) {
            EXPECT_LE(written.entries[e - 1].entry.time, written.entries[e].entry.time)
                << "line " << written.entries[e].line;
        }
    }
}

TEST(TuneSpace, ValuesAsReadKeepTheirTextAsWritten) {
    // Text that a plain rewrite would spoil: blanks round numbers, trailing zeros, carriage
    // returns, an empty line and a closing line of notes that itself looks like an entry.
    const GuidanceFile file = ReadGuidanceText("g",
                                               "0=engine(0,100,3)\r\n20=pitch( 85.0 ,40.50,100)\r\n"
                                               "120=pitch(40.5, 15 ,120)\r\n120=target(300.00)\r\n\r\nnotes 1=2\r\n");
    const TuneSpace space = DefaultSpace(file, 600, 260);
    // The values go to the unit cube and back, so each must return to exactly the number read
    // after rounding. One that came back slightly off would count as changed, and "40.50" would
    // lose its last zero.
    const std::vector<double> asRead = ValuesAt(file, space, UnitOfValuesAsRead(file, space));
    EXPECT_EQ(TextWithValues(file, space, asRead), file.text);
    // A changed value is written in place, its blanks kept.
    std::vector<double> changed = asRead;
    changed[0] = 42;  // line 2's end angle, which line 3 starts from
    EXPECT_EQ(TextWithValues(file, space, changed),
              "0=engine(0,100,3)\r\n20=pitch( 85.0 ,42,100)\r\n"
              "120=pitch(42, 15 ,120)\r\n120=target(300.00)\r\n\r\nnotes 1=2\r\n");
}

struct VaryCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* varyText;
    // A part of the error text is enough; the rest of the wording is free to change.
    const char* message;  // empty: accepted
};

// Found by GoogleTest through the argument's namespace. Without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const VaryCase& c, std::ostream* os) { *os << c.varyText; }

class Vary : public ::testing::TestWithParam<VaryCase> {};

TEST_P(Vary, NamesANumberOrSaysWhatTheLineHolds) {
    const GuidanceFile file = DemoGuidance();
    // A fresh space for each case, as ApplyVary changes the one it is given: the number one case
    // fixes is still there for the next.
    TuneSpace space = DefaultSpace(file, 600, 260);
    std::string error;
    const bool accepted = ApplyVary(file, GetParam().varyText, 600, 260, space, error);
    if (std::string(GetParam().message).empty()) {
        EXPECT_TRUE(accepted) << error;
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    }
}

// The accepted cases cover the three forms: a number alone, one with a range and one held fixed.
// Among the refused ones, "3:4" is just past the three arguments of a pitch programme, and "2:5"
// names an argument that exists but takes whole numbers only.
INSTANTIATE_TEST_SUITE_P(VaryArguments, Vary,
                         ::testing::Values(VaryCase{"Duration", "3:3", ""}, VaryCase{"Range", "1:2=90:100", ""},
                                           VaryCase{"Fixed", "3:2=fixed", ""},
                                           VaryCase{"NoArguments", "6:1", "(fairing) has 0 argument(s)"},
                                           VaryCase{"PastTheArguments", "3:4", "(pitch) has 3 argument(s)"},
                                           VaryCase{"PastTheList", "12:1", "no guidance entry on line 12"},
                                           VaryCase{"AWholeNumber", "2:5", "a whole number"},
                                           VaryCase{"NotAnArgument", "pitch", "expected LINE:ARG"},
                                           VaryCase{"ARangeBackwards", "3:2=50:40", "LOW below HIGH"}),
                         [](const auto& param) { return param.param.name; });

TEST(TuneSpace, AFixedDefaultAndWhatFollowsItKeepTheirText) {
    const GuidanceFile file = DemoGuidance();
    TuneSpace space = DefaultSpace(file, 600, 260);
    std::string error;
    ASSERT_TRUE(ApplyVary(file, "3:2=fixed", 600, 260, space, error)) << error;
    // One fewer than the eight defaults. The tie that followed the number has to go with it, as
    // its index would otherwise point at another number.
    EXPECT_EQ(space.numbers.size(), 7u);
    EXPECT_EQ(space.ties.size(), 2u);  // line 4's start no longer follows line 3's end
}

// A host folder of the examples to change: scenarios and guidance files of
// the bad inputs.
class TuneCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole examples folder is copied, so tests may overwrite its scenarios and guidance.
        // The copy must be complete before the working directory moves there; from then on
        // relative paths, the output files' among them, are below the scratch folder.
        fs::copy(PADSIM_EXAMPLES_DIR, host_.path() / "examples", fs::copy_options::recursive);
        inHost_.emplace(host_.path());
    }

    // Runs the command inside the test's own process. out_ and err_ hold the latest run only, so a
    // test must look at them before it calls this again. The search's live progress goes straight
    // to the process's standard error and so never shows up in err_.
    int Tune(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tune");
        std::ostringstream out, err;
        const int status = RunPadsim(arguments, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }
    std::string Scenario(const std::string& name, const std::string& text) {
        return host_.Write("examples/Scenarios/" + name, text);
    }

    test_support::ScratchFolder host_;
    // Optional because it can be made only once the examples have been copied. Declared after
    // host_, so it is destroyed before the folder it was made from.
    std::optional<test_support::WorkingDirectory> inHost_;
    std::string out_, err_;
};

// The 600 here is the same as the one the tests pass to DefaultSpace, where it bounds the tuned
// times. A change to one needs the other changed too.
const char* const tinyArguments[] = {"--key", "1:P", "--until", "600", "--dt", "0.1"};

std::vector<std::string> TinyTune(const std::string& scenario, std::vector<std::string> more) {
    std::vector<std::string> arguments{scenario};
    arguments.insert(arguments.end(), std::begin(tinyArguments), std::end(tinyArguments));
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST_F(TuneCommand, RefusesEachBadInputWithOneMessage) {
    const std::string tiny = ReadFile("examples/Scenarios/TinyPad.scn");
    std::string noGuidance = tiny;
    // Takes out the whole line with its newline, the length being that of the text spelled out
    // here. If the scenario no longer has the key, find gives npos and erase throws, so the case
    // cannot pass with the guidance file still named.
    noGuidance.erase(noGuidance.find("  GUIDANCE_FILE"),
                     std::string("  GUIDANCE_FILE Config\\Multistage\\TinyGuidance.txt\n").size());
    const std::string withoutGuidance = Scenario("NoGuidance.scn", noGuidance);
    const std::string probeInFocus = PADSIM_EXAMPLES_DIR "/Scenarios/Passive.scn";
    const std::string scenario = "examples/Scenarios/TinyPad.scn";
    // Targets that are valid in themselves, so that a case using them is refused for its own fault
    // and not for these.
    const std::vector<std::string> targets{"--periapsis", "210", "--apoapsis", "260", "-o", "tuned.txt"};
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    };
    auto with = [&](const std::string& file, std::vector<std::string> more) {
        std::vector<std::string> a = TinyTune(file, more);
        return a;
    };
    // For the cases about ensemble options: the valid targets are added after the options under
    // test.
    auto ensembleWith = [&](std::vector<std::string> more) {
        more.insert(more.end(), targets.begin(), targets.end());
        return TinyTune(scenario, more);
    };
    // Each case breaks one rule and keeps the rest. The limits are tried from both sides where
    // there are two: a share of 0 and one of 1.5, a frame length of 0 s and one of 2 s. A share of
    // exactly 1 is accepted, as the ensemble test below uses it.
    const Case cases[] = {
        {"no launcher in focus", with(probeInFocus, targets), "is not a launcher"},
        {"no guidance file", with(withoutGuidance, targets), "has no guidance file"},
        {"periapsis in the air", with(scenario, {"--periapsis", "80", "--apoapsis", "260", "-o", "t.txt"}),
         "at or above the atmosphere's top"},
        {"apoapsis past escape", with(scenario, {"--periapsis", "200", "--apoapsis", "1e6", "-o", "t.txt"}),
         "below escape"},
        {"periapsis above apoapsis", with(scenario, {"--periapsis", "300", "--apoapsis", "260", "-o", "t.txt"}),
         "is above --apoapsis"},
        {"vary naming no number",
         with(scenario, {"--periapsis", "210", "--apoapsis", "260", "-o", "t.txt", "--vary", "6:1"}),
         "(jettison) has 0 argument(s)"},
        {"vary past the list",
         with(scenario, {"--periapsis", "210", "--apoapsis", "260", "-o", "t.txt", "--vary", "7:1"}),
         "no guidance entry on line 7"},
        {"no budget", with(scenario, {"--periapsis", "210", "--apoapsis", "260", "-o", "t.txt", "--budget", "0"}),
         "--budget: expected at least 1 flight"},
        {"share of 0", ensembleWith({"--ensemble", "4", "--disperse", "thrust=1%", "--share", "0"}),
         "--share: expected a share"},
        {"share above 1", ensembleWith({"--ensemble", "4", "--disperse", "thrust=1%", "--share", "1.5"}),
         "--share: expected a share"},
        {"disperse without an ensemble", ensembleWith({"--ensemble", "0", "--disperse", "thrust=1%"}),
         "--disperse thrust=1%: expected --ensemble N"},
        {"frame lengths without an ensemble", ensembleWith({"--frame-length", "0.01:0.03"}),
         "--frame-length 0.01:0.03: expected --ensemble N"},
        {"an ensemble that varies nothing", ensembleWith({"--ensemble", "4"}),
         "expected --disperse NAME=SIGMA or --frame-length"},
        {"unknown variation", ensembleWith({"--ensemble", "4", "--disperse", "gravity=1%"}),
         "--disperse gravity=1%: unknown variation 'gravity'"},
        {"sigma without its unit", ensembleWith({"--ensemble", "4", "--disperse", "thrust=1"}),
         "--disperse thrust=1: expected a standard deviation in %"},
        {"frame length of 0", ensembleWith({"--ensemble", "4", "--frame-length", "0:0.03"}), "above 0 s"},
        {"frame lengths reversed", ensembleWith({"--ensemble", "4", "--frame-length", "0.03:0.01"}),
         "MIN at or below MAX"},
        {"frame length past 1 s", ensembleWith({"--ensemble", "4", "--frame-length", "0.01:2"}), "at most 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tune(c.arguments), 1);
        EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
        // One newline is one message: the command must stop at the first fault and print nothing
        // after it.
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        // A refused command must leave no output file. The cases share one folder, so a file left
        // by one would make the later ones fail as well.
        EXPECT_FALSE(fs::exists("t.txt"));
        EXPECT_FALSE(fs::exists("tuned.txt"));
    }
}

TEST_F(TuneCommand, TunesTheTinyLauncherFromASubOrbitalStartToItsOrbitTheSameWayWhateverTheJobs) {
    const std::string scenario = "examples/Scenarios/TinyPad.scn";
    const std::string guidance = "examples/Config/Multistage/TinyGuidance.txt";
    const std::string before = ReadFile(guidance);
    // A budget of 160 shared over the eight starts is 20 candidate files each. The shares do not
    // depend on the jobs, which is what lets the two runs below agree.
    const std::vector<std::string> search{"--periapsis", "210", "--apoapsis", "260",
                                          "--tolerance", "10",  "--budget",   "160"};
    auto run = [&](const std::string& jobs, const std::string& output, std::vector<std::string> more = {}) {
        std::vector<std::string> a = TinyTune(scenario, search);
        a.insert(a.end(), {"--jobs", jobs, "-o", output});
        a.insert(a.end(), more.begin(), more.end());
        return Tune(a);
    };
    // Status 0 means the targets were met, not only that a file was written. With eight jobs all
    // eight starts run at once; the later run with two takes them two at a time.
    ASSERT_EQ(run("8", "tuned.txt", {"--report", "report"}), 0) << err_;
    EXPECT_NE(out_.find("(TinyProbe)"), std::string::npos) << out_;
    const std::string tuned = ReadFile("tuned.txt");
    EXPECT_NE(tuned, before);
    EXPECT_EQ(ReadFile(guidance), before) << "the user's file is left as it was";

    // The written file: the guidance as read with only its tuned numbers changed.
    const GuidanceFile read = ReadGuidanceText(guidance, before);
    const TuneSpace space = DefaultSpace(read, 600, 260);
    // The space comes from the file as read and is used on both texts, so a difference outside the
    // tuned and tied numbers, even a blank, fails here.
    EXPECT_EQ(WithoutTunedNumbers(ReadGuidanceText("tuned", tuned), space), WithoutTunedNumbers(read, space));

    // The same tuned file from two jobs at once.
    ASSERT_EQ(run("2", "again.txt"), 0) << err_;
    // The whole text is compared, so starts that finish in another order must not change even the
    // last digit of a number.
    EXPECT_EQ(ReadFile("again.txt"), tuned);

    // The report: the tuned flight's plots and the search's convergence.
    std::string error;
    // The page is read with an XML parser, so it must be well formed: every tag closed and every
    // attribute quoted.
    const auto html = xml::XmlParser::Parse(ReadFile("report/report.html"), error);
    ASSERT_NE(html, nullptr) << error;
    std::vector<std::string> plots;
    for (const auto* svg : html->All("svg")) {
        if (svg->HasClass("plot")) plots.push_back(svg->Attribute("id"));
        if (svg->Attribute("id") != "plot-convergence") continue;
        EXPECT_EQ(svg->All("polyline").size(), 8u) << "a line per start";
        for (const auto* line : svg->All("polyline")) EXPECT_FALSE(line->Attribute("points").empty());
    }
    for (const char* id : {"plot-pitch", "plot-apsides", "plot-convergence"}) {
        // Also guards the loop above, whose checks on the convergence lines would be passed over
        // in silence if the page had no such plot.
        EXPECT_NE(std::find(plots.begin(), plots.end(), id), plots.end()) << id;
    }
}

// The tiny launcher's nominal tune leaves one of eight frame lengths
// outside 25 km; tuned over those eight flights, every one of them ends
// within, the same file whatever the jobs, and the validation's fresh runs
// of the written file fare at least as well as the file as given.
TEST_F(TuneCommand, AnEnsembleTuneMeetsTheShareTheNominalTuneMissesTheSameWayWhateverTheJobs) {
    const std::string scenario = "examples/Scenarios/TinyPad.scn";
    const std::string guidance = "examples/Config/Multistage/TinyGuidance.txt";
    const std::vector<std::string> targets{"--periapsis", "210", "--apoapsis", "260", "--tolerance", "25"};
    std::vector<std::string> nominal = TinyTune(scenario, targets);
    nominal.insert(nominal.end(), {"--budget", "160", "-o", "nominal.txt"});
    ASSERT_EQ(Tune(nominal), 0) << err_;
    // The nominal result takes the place of the launcher's guidance in the scratch copy, so "the
    // file as given" in the runs below means the nominal tune's file.
    fs::copy_file("nominal.txt", guidance, fs::copy_options::overwrite_existing);

    const auto ensemble = [&](const std::string& jobs, const std::string& output) {
        std::vector<std::string> a = TinyTune(scenario, targets);
        // A share of 1 asks for all eight flights within tolerance. The budget counts candidates,
        // not flights: 200 over eight starts is 25 candidates each, and each new candidate costs
        // eight flights.
        a.insert(a.end(), {"--ensemble", "8", "--frame-length", "0.02:0.2", "--share", "1", "--budget", "200",
                           "--validation", "100", "--jobs", jobs, "-o", output});
        return Tune(a);
    };
    ASSERT_EQ(ensemble("8", "ensemble.txt"), 0) << err_;
    EXPECT_NE(out_.find(": 8 of 8 flights within tolerance"), std::string::npos) << out_;
    EXPECT_NE(out_.find("the file as given: 7 of 8 flights within tolerance"), std::string::npos) << out_;
    EXPECT_NE(ReadFile("ensemble.txt"), ReadFile("nominal.txt"));
    // Reads the percentage from the output: the first place the label stands, then the number
    // after the next "within tolerance ". stod stops at the first character that is not part of
    // the number, so what follows it does no harm.
    const auto within = [&](const std::string& which) {
        const std::size_t at = out_.find(which);
        EXPECT_NE(at, std::string::npos) << out_;
        const std::size_t share = out_.find("within tolerance ", at);
        return std::stod(out_.substr(share + std::string("within tolerance ").size()));
    };
    EXPECT_NE(out_.find("validation, 100 runs (seed 2):"), std::string::npos) << out_;
    // Not strictly greater: the validation may find both files equally good.
    EXPECT_GE(within("written file:"), within("file as given:")) << out_;
    EXPECT_EQ(err_.find("warned"), std::string::npos) << err_;
    EXPECT_EQ(out_.find("warned"), std::string::npos) << out_;

    // With three jobs three starts run at once and each flies its ensemble one flight at a time (3
    // / 3 = 1). With eight jobs it was eight starts, again with one flight each.
    ASSERT_EQ(ensemble("3", "again.txt"), 0) << err_;
    EXPECT_EQ(ReadFile("again.txt"), ReadFile("ensemble.txt"));

    // Given the file it wrote, a short tune whose nominal flight is flown at
    // a frame length of 0.3 s (where a nominal tune of 16 flights ends
    // sub-orbital and none of the ensemble's flights is within) searches the
    // ensemble from the file as given, and writes a file that meets the
    // share again instead of one the search left in the nominal tune's basin.
    fs::copy_file("ensemble.txt", guidance, fs::copy_options::overwrite_existing);
    // Spelled out instead of built by TinyTune, which would add its own time step of 0.1 s.
    std::vector<std::string> again{scenario, "--key", "1:P", "--until", "600", "--dt", "0.3"};
    again.insert(again.end(), targets.begin(), targets.end());
    // A budget of 16 leaves each start two candidates, too few to find the way back from a poor
    // beginning. Success therefore depends on where the search begins.
    again.insert(again.end(), {"--ensemble", "8", "--frame-length", "0.02:0.2", "--share", "1", "--budget", "16",
                               "--validation", "0", "-o", "from-given.txt"});
    ASSERT_EQ(Tune(again), 0) << err_;
    // Shows that the choice was made for the expected reason: the nominal tune's file had none of
    // the eight flights within tolerance and the given file all eight.
    EXPECT_NE(err_.find("(0 of 8 ensemble flights within tolerance, the file as given 8); now the ensemble from "
                        "the file as given"),
              std::string::npos)
        << err_;
    EXPECT_NE(out_.find(": 8 of 8 flights within tolerance"), std::string::npos) << out_;
}

// The tune page opens with the search's card: targets met, the ensemble's
// and the validation's shares, every tuned number before and after; the
// convergence on a logarithmic scale with the tolerance and the written start.
TEST_F(TuneCommand, ThePageOpensWithTheSearchsCardAndShowsItsConvergence) {
    std::vector<std::string> a =
        TinyTune("examples/Scenarios/TinyPad.scn",
                 {"--periapsis", "210",       "--apoapsis",     "260",      "--tolerance", "25",  "--budget",     "40",
                  "--ensemble",  "2",         "--frame-length", "0.08:0.1", "--share",     "0.5", "--validation", "4",
                  "-o",          "tuned.txt", "--report",       "report"});
    // The status is not looked at: the checks are about the page, whether or not so short a search
    // meets its targets.
    Tune(a);
    std::string error;
    const auto html = xml::XmlParser::Parse(ReadFile("report/report.html"), error);
    ASSERT_NE(html, nullptr) << error;
    const auto divs = html->All("div");
    const auto card = std::find_if(divs.begin(), divs.end(), [](auto* d) { return d->Attribute("id") == "tune-card"; });
    ASSERT_NE(card, divs.end());
    const auto summary =
        std::find_if(divs.begin(), divs.end(), [](auto* d) { return d->Attribute("id") == "summary"; });
    ASSERT_NE(summary, divs.end());
    // Compares positions in the list of all div elements, which tells which card comes first on
    // the page.
    EXPECT_LT(card - divs.begin(), summary - divs.begin()) << "the search's card before the flight's";
    std::vector<std::string> cells;
    for (const auto* td : (*card)->All("td")) cells.push_back(td->text);
    // A row's name and its value are neighbouring cells, so the value is the cell after the name.
    // A missing name, or one in the last cell, gives "(none)", which makes the check fail with
    // readable text instead of reading past the end.
    const auto cell = [&](const std::string& name) {
        const auto at = std::find(cells.begin(), cells.end(), name);
        return at != cells.end() && at + 1 != cells.end() ? *(at + 1) : std::string("(none)");
    };
    EXPECT_NE(cell("Ensemble, file as given").find(" of 2 within tolerance"), std::string::npos) << cell("Ensemble");
    EXPECT_NE(cell("Validation, written file: in orbit").find(" of 4"), std::string::npos);
    EXPECT_NE(cell("Validation, file as given: within tolerance").find("95 % interval"), std::string::npos);
    // A row per tuned number, as read and as written.
    EXPECT_EQ(cell("line 3 pitch end angle"), "35") << "as the tiny launcher's file has it";
    // Each row of a tuned number has one cell holding just the arrow between its old and new
    // value, so counting arrows counts rows. The expected count is worked out from the guidance
    // file, which the tune leaves alone.
    std::size_t arrows = 0;
    for (const std::string& c : cells) arrows += c == "→" ? 1 : 0;
    EXPECT_EQ(arrows,
              DefaultSpace(ReadGuidanceText("tiny", ReadFile("examples/Config/Multistage/TinyGuidance.txt")), 600, 260)
                  .numbers.size());

    for (const auto* svg : html->All("svg")) {
        if (svg->Attribute("id") != "plot-convergence") continue;
        std::vector<std::string> texts;
        for (const auto* t : svg->All("text")) texts.push_back(t->text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "tolerance"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "1000"), texts.end()) << "ticks at whole decades";
        // Exactly one: only the start whose file was written carries the mark in the plot's texts.
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) { return t.find("(written)") != std::string::npos; }),
                  1);
        // Leaves at the convergence plot once it is checked, so the failure below is reached only
        // when the page has none.
        return;
    }
    ADD_FAILURE() << "no convergence plot";
}

// A budget of 8 gives each of the eight starts a single candidate, its start point, so no search
// takes place. Missing the targets gives status 1 like a refused input does, but here the best
// file found is still written.
TEST_F(TuneCommand, WritesTheBestFileAndTheDistanceLeftWhenTheBudgetRunsOut) {
    ASSERT_EQ(Tune(TinyTune("examples/Scenarios/TinyPad.scn",
                            {"--periapsis", "210", "--apoapsis", "260", "--budget", "8", "-o", "best.txt"})),
              1);
    EXPECT_NE(err_.find("the targets were not met within 8 flights"), std::string::npos) << err_;
    EXPECT_NE(err_.find(" km left"), std::string::npos) << err_;
    EXPECT_TRUE(fs::exists("best.txt"));
}

}  // namespace
}  // namespace padsim::tune
