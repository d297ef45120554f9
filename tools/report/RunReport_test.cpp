// padsim run --report on the demo flight: the page is well-formed, holds
// the events of the flight and its final orbits, and a browser draws its
// plots.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CommandRegistry.h"
#include "report/testing/XmlDocument.h"
#include "test_support/ProgramOnPath.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace padsim::report {
namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

// The launcher writes telemetry.txt into the working folder: keep it out
// of the build folder.
class InFolder {
public:
    // The old folder is remembered in the initializer, before the body changes it. The destructor
    // goes back even when a failed ASSERT leaves the test early.
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// One demo flight for all the tests here: lift-off, boosters, fairing,
// stage 1 and its interstage, cut-off in orbit, the satellite released.
class DemoReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new test_support::ScratchFolder();
        InFolder in(folder_->path());
        std::ostringstream out, err;
        status_ = RunPadsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", "--key", "1:P", "--until", "800",
                             "--report", (*folder_) / "report"},
                            out, err);
        err_ = err.str();
        page_ = ReadFile((*folder_) / "report/report.html");
        html_ = xml::XmlParser::Parse(page_, parseError_);
    }
    static void TearDownTestSuite() {
        html_.reset();
        delete folder_;
        folder_ = nullptr;
    }

    static test_support::ScratchFolder* folder_;
    static int status_;
    static std::string err_, page_;
    // The page as a document, null with the parser's error if it is not one.
    static std::unique_ptr<xml::XmlElement> html_;
    static std::string parseError_;
};

test_support::ScratchFolder* DemoReport::folder_ = nullptr;
int DemoReport::status_ = -1;
std::string DemoReport::err_, DemoReport::page_;
std::unique_ptr<xml::XmlElement> DemoReport::html_;
std::string DemoReport::parseError_;

std::vector<std::vector<std::string>> TableAfter(const xml::XmlElement& body, const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    bool after = false;
    for (const auto& child : body.children) {
        if (child->name == "h2") after = child->text == heading;
        if (!after || child->name != "div" || !child->HasClass("table-box")) continue;
        for (const auto* tr : child->All("tr")) {
            std::vector<std::string> cells;
            for (const auto& td : tr->children) {
                if (td->name == "td") cells.push_back(td->text);
            }
            if (!cells.empty()) rows.push_back(cells);
        }
        break;
    }
    return rows;
}

TEST_F(DemoReport, IsOneWellFormedPageWithTheFlightsEventsAndOrbits) {
    ASSERT_EQ(status_, 0) << err_;
    ASSERT_NE(html_, nullptr) << parseError_;
    const auto& html = html_;
    EXPECT_EQ(html->name, "html");
    // Self-contained: nothing is fetched from anywhere (the namespace names
    // of xmlns are names, not addresses).
    for (const char* fetching : {"src=", "href=", "url(", "@import"}) {
        EXPECT_EQ(page_.find(fetching), std::string::npos) << fetching;
    }

    const auto bodies = html->All("body");
    ASSERT_EQ(bodies.size(), 1u);
    const auto events = TableAfter(*bodies.front(), "Events");
    auto at = [&](const std::string& vessel, const std::string& text) {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i][1] == vessel && events[i][2].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int liftOff = at("DemoLauncher", "lift-off");
    const int boosters = at("DemoLauncher", "booster group 1 separated (4 vessels: Demo\\DemoBooster_1");
    const int fairing = at("DemoLauncher", "fairing jettisoned (2 vessels");
    const int stage = at("DemoLauncher", "stage 1 separated (Demo\\DemoStage1)");
    const int interstage = at("DemoLauncher", "interstage piece 1-2 released (Demo\\DemoInterstage)");
    const int orbit = at("DemoLauncher", "in orbit: periapsis");
    const int cutOff = at("DemoLauncher", "main engine cut-off: guidance target reached");
    const int payload = at("DemoLauncher", "payload 1 released (DemoSat)");
    const int focus = at("DemoSat", "takes the input focus from DemoLauncher");
    for (int row : {liftOff, boosters, fairing, stage, interstage, orbit, cutOff, payload, focus}) EXPECT_GE(row, 0);
    EXPECT_EQ(liftOff, 0);
    EXPECT_LT(boosters, stage);
    EXPECT_LT(stage, interstage);
    EXPECT_LT(stage, cutOff);
    EXPECT_LT(cutOff, payload);
    EXPECT_GE(at("Demo\\DemoBooster_1", "crashed"), 0);

    const auto orbits = TableAfter(*bodies.front(), "Final orbits");
    bool satelliteInOrbit = false;
    for (const auto& row : orbits) {
        if (row[0] == "DemoSat" && row[1] == "flying" && row[3] != "-") satelliteInOrbit = true;
    }
    EXPECT_TRUE(satelliteInOrbit);

    std::vector<std::string> plots;
    for (const auto* svg : html->All("svg")) {
        if (!svg->HasClass("plot")) continue;
        plots.push_back(svg->Attribute("id"));
        const auto lines = svg->All("polyline");
        ASSERT_FALSE(lines.empty()) << svg->Attribute("id");
        const std::string points = lines.front()->Attribute("points");
        // The Mach number too: the air, and its speed of sound, go on to 1000 km.
        EXPECT_GT(std::count(points.begin(), points.end(), ' '), 500) << "a sample a second";
    }
    EXPECT_EQ(plots,
              (std::vector<std::string>{"plot-altitude", "plot-ascent-profile", "plot-speed", "plot-mass",
                                        "plot-thrust", "plot-acceleration", "plot-dynamic-pressure", "plot-mach",
                                        "plot-pitch", "plot-pitch-difference", "plot-apsides", "plot-ground-track"}));
    // The flight gave the host nothing to warn about.
    const auto& sections = bodies.front()->children;
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        if (sections[i]->text == "Warnings of the host") {
            EXPECT_EQ(sections[i + 1]->text, "None.");
        }
    }
}

TEST_F(DemoReport, DrawsThePitchTheGuidanceCommandsTheApsidesAndTheGuidanceEntries) {
    ASSERT_EQ(status_, 0) << err_;
    ASSERT_NE(html_, nullptr) << parseError_;
    const auto& html = html_;
    const xml::XmlElement* pitch = nullptr;
    const xml::XmlElement* apsides = nullptr;
    for (const auto* svg : html->All("svg")) {
        if (svg->Attribute("id") == "plot-pitch") pitch = svg;
        if (svg->Attribute("id") == "plot-apsides") apsides = svg;
    }
    ASSERT_NE(pitch, nullptr);
    ASSERT_NE(apsides, nullptr);
    for (const auto* plot : {pitch, apsides}) {
        const auto lines = plot->All("polyline");
        ASSERT_EQ(lines.size(), 2u) << plot->Attribute("id");
        for (const auto* line : lines) EXPECT_FALSE(line->Attribute("points").empty()) << line->AllText();
    }
    // The commanded pitch runs from the roll programme (7 s) to the cut-off
    // (about 550 s): a line of hundreds of samples, none after the cut-off;
    // the flown one is drawn over it.
    EXPECT_EQ(pitch->All("polyline")[1]->All("title").front()->text, "flown");
    const std::string commanded = pitch->All("polyline")[0]->Attribute("points");
    const long points = std::count(commanded.begin(), commanded.end(), ' ') + 1;
    EXPECT_GT(points, 400);
    EXPECT_LT(points, 600);
    // The nine guidance entries on the time axis, as written; those too
    // close to tell apart (0 and 6 s, the two at 120 s) share one mark.
    std::vector<std::string> marks;
    for (const auto* g : pitch->All("g")) {
        if (!g->HasClass("axis-marks")) continue;
        for (const auto* mark : g->All("polygon")) marks.push_back(mark->All("title").front()->text);
    }
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_EQ(marks[0], "0=engine(0,100,3)\n6=roll(5,1.53,90,85,-1)");
    EXPECT_EQ(marks[1], "20=pitch(85,40,100)");
    EXPECT_EQ(marks[2], "120=pitch(40,15,120)\n120=target(300)");
    EXPECT_EQ(marks[6], "580=jettison()");
    EXPECT_NE(pitch->AllText().find("guidance entries, as written in the guidance file"), std::string::npos);
    // The guidance clock's start on the plots' time base, said once.
    const std::string clock = "guidance times count from P at 1.02 s";
    EXPECT_NE(page_.find(clock), std::string::npos);
    EXPECT_EQ(page_.find(clock), page_.rfind(clock));
    // The apsides from -100 km, the orbit line and the target's (300 km
    // above the autopilot's sphere of 6,378 km, 307 km above the mean one).
    std::string levels;
    for (const auto* g : apsides->All("g")) {
        if (g->HasClass("level")) levels += g->AllText() + "\n";
    }
    EXPECT_NE(levels.find("orbit: periapsis 100 km"), std::string::npos) << levels;
    EXPECT_NE(levels.find("guidance target: apoapsis 307.0 km"), std::string::npos) << levels;
    EXPECT_NE(apsides->AllText().find("-100"), std::string::npos);
    EXPECT_EQ(apsides->AllText().find("-1000"), std::string::npos);
}

std::string FindChromium() { return test_support::ProgramOnPath({"chromium", "chromium-browser"}); }

TEST_F(DemoReport, RendersItsPlotsInAHeadlessBrowser) {
    ASSERT_EQ(status_, 0) << err_;
    const std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    const std::string profile = (*folder_) / "chromium-profile";
    const std::string dom = (*folder_) / "dom.html";
    const std::string command = "timeout 120 " + chromium +
                                " --headless --disable-gpu --no-first-run --disable-background-networking"
                                " --disable-component-update --disable-sync --user-data-dir=" +
                                profile + (::geteuid() == 0 ? " --no-sandbox" : "") + " --dump-dom file://" +
                                (*folder_) / "report/report.html" + " > " + dom + " 2> " + (*folder_) / "chromium.log";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile((*folder_) / "chromium.log");
    // The page's script counts the plots whose lines the browser laid out.
    EXPECT_NE(ReadFile(dom).find("data-plots-drawn=\"12\""), std::string::npos) << ReadFile(dom).substr(0, 400);
}

// First element of that name and id below root, in document order, or null. The root itself is not
// looked at, and the pointer is good as long as the tree it came from.
const xml::XmlElement* ById(const xml::XmlElement& root, const std::string& name, const std::string& id) {
    for (const auto* e : root.All(name)) {
        if (e->Attribute("id") == id) return e;
    }
    return nullptr;
}

TEST_F(DemoReport, OpensWithASummaryCardOfTheOutcome) {
    ASSERT_EQ(status_, 0) << err_;
    ASSERT_NE(html_, nullptr) << parseError_;
    const auto& html = html_;
    const auto* card = ById(*html, "div", "summary");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->HasClass("outcome-orbit"));
    // The card comes before every section.
    const auto& body = *html->All("body").front();
    for (const auto& child : body.children) {
        if (child->name == "h2") FAIL() << "a section before the summary: " << child->text;
        if (child.get() == card) break;
    }
    const std::string text = card->AllText();
    for (const char* expected :
         {"DemoSat in orbit: 2", "Maximum dynamic pressure", " kPa at ", "Maximum acceleration", " g at ", "Δv spent",
          "Propellant left", "Lift-off thrust-to-weight", "Separations 5"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
    // The satellite's orbit was reached aboard the launcher, before the
    // cut-off and well before its release at 581 s; the card says both.
    EXPECT_NE(text.find("reached at 545.3 s"), std::string::npos) << text;
    EXPECT_NE(text.find("547.8 s, guidance target reached"), std::string::npos) << text;
}

TEST_F(DemoReport, DrawsTheGroundTrackOverTheCoastlinesWithWherePartsCameDown) {
    ASSERT_EQ(status_, 0) << err_;
    ASSERT_NE(html_, nullptr) << parseError_;
    const auto& html = html_;
    const auto* map = ById(*html, "svg", "plot-ground-track");
    ASSERT_NE(map, nullptr);
    std::size_t landPaths = 0;
    std::string launchSite, impacts;
    for (const auto* g : map->All("g")) {
        if (g->HasClass("land")) landPaths += g->All("path").size();
        if (g->HasClass("launch-site")) launchSite += g->AllText();
        if (g->HasClass("impact")) impacts += g->AllText() + "\n";
    }
    // Florida, Cuba, the Bahamas at least: the flight starts at the Cape.
    EXPECT_GE(landPaths, 3u);
    EXPECT_NE(launchSite.find("launch site"), std::string::npos);
    // The four boosters fall together and share one mark.
    EXPECT_NE(impacts.find("Demo\\DemoBooster_1, 2, 3, 4"), std::string::npos) << impacts;
    EXPECT_NE(impacts.find("Demo\\DemoFairing_1, 2"), std::string::npos) << impacts;
    // One self-contained page that stays light enough to mail.
    EXPECT_LT(page_.size(), 1u << 20);
}

// The recorder only looks, and the parts carried on after the stop fly in
// a child of their own: the same flight, snapshot, saved scenario and
// telemetry, to the bit, with or without the report.
TEST(RunReportOption, LeavesTheFlightAsItIs) {
    test_support::ScratchFolder folder;
    std::string outputs[2];
    for (int withReport = 0; withReport < 2; ++withReport) {
        const fs::path run = folder / ("run" + std::to_string(withReport));
        fs::create_directories(run);
        InFolder in(run);
        std::vector<std::string> arguments = {"run",        PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn",
                                              "--key",      "1:P",
                                              "--until",    "300",
                                              "--snapshot", run / "final.json",
                                              "--save",     run / "saved.scn"};
        if (withReport) arguments.insert(arguments.end(), {"--report", folder / "report"});
        std::ostringstream out, err;
        ASSERT_EQ(RunPadsim(arguments, out, err), 0) << err.str();
        outputs[withReport] =
            ReadFile(run / "final.json") + ReadFile(run / "saved.scn") + ReadFile(run / "telemetry.txt");
        EXPECT_FALSE(ReadFile(run / "telemetry.txt").empty());
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // Carried on: stage 1 and the interstage, still climbing at 300 s.
    const std::string page = ReadFile(folder / "report/report.html");
    EXPECT_NE(page.find("crashed (carried on)"), std::string::npos);
}

// The parts still flying at a 600 s stop come down where and when a flight
// flown on to 800 s puts them.
TEST(RunReportOption, CarriesOnThePartsStillFlyingToWhereAFlightFlownOnPutsThem) {
    test_support::ScratchFolder folder;
    InFolder in(folder.path());
    std::ostringstream out, err;
    ASSERT_EQ(RunPadsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", "--key", "1:P", "--until", "800",
                         "--snapshot", folder / "800.json"},
                        out, err),
              0)
        << err.str();
    ASSERT_EQ(RunPadsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", "--key", "1:P", "--until", "600",
                         "--report", folder / "report"},
                        out, err),
              0)
        << err.str();
    std::string error;
    const auto html = xml::XmlParser::Parse(ReadFile(folder / "report/report.html"), error);
    ASSERT_NE(html, nullptr) << error;
    const auto impacts = TableAfter(*html->All("body").front(), "Where the parts came down");
    const auto flownOn = nlohmann::json::parse(ReadFile(folder / "800.json"));
    auto fixed = [](double value, int decimals) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return std::string(text);
    };
    // Every part the demo releases but the satellite has an impact place.
    EXPECT_EQ(impacts.size(), 8u);
    int carried = 0;
    for (const auto& row : impacts) {
        ASSERT_EQ(row.size(), 6u);
        EXPECT_NE(row[2], "-") << row[0];
        for (const auto& v : flownOn["vessels"]) {
            if (v["name"] != row[0]) continue;
            EXPECT_EQ(v["state"]["status"], "crashed") << row[0];
            EXPECT_EQ(row[2], fixed(v["state"]["lat"].get<double>() * 57.29577951308232, 3) + "°") << row[0];
            EXPECT_EQ(row[3], fixed(v["state"]["lon"].get<double>() * 57.29577951308232, 3) + "°") << row[0];
        }
        for (const auto& e : flownOn["events"]) {
            if (e["vessel"] == row[0] && e["kind"] == "crashed") {
                EXPECT_EQ(row[1], fixed(e["time"].get<double>(), 1) + " s") << row[0];
            }
        }
        if (row[5].find("(carried on)") != std::string::npos) ++carried;
    }
    EXPECT_EQ(carried, 2);  // stage 1 at 636 s, the interstage at 720 s
}

// Gives --report the path of an existing plain file and expects exit status 1 with the message
// PrepareReportFolder makes for that case.
TEST(RunReportOption, RefusesAFolderItCannotWrite) {
    test_support::ScratchFolder folder;
    const std::string file = folder.Write("taken", "a file, not a folder");
    std::ostringstream out, err;
    EXPECT_EQ(
        RunPadsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/Passive.scn", "--until", "1", "--report", file}, out, err),
        1);
    EXPECT_NE(err.str().find("--report " + file + ": not a folder"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace padsim::report
