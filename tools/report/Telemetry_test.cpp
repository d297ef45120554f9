// Reading the launcher's telemetry file, and padsim plot on it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CommandRegistry.h"
#include "report/TelemetryFile.h"
#include "report/testing/XmlDocument.h"
#include "test_support/ScratchFolder.h"

namespace padsim::report {
namespace {

// One well-formed line of eight columns. Time and altitude vary, the other six are fixed, so a
// test can recognise latitude 0.49 and thrust 2900000 by their column.
std::string Line(double t, double altitude) {
    std::ostringstream line;
    line << t << "\t" << altitude << "\t1.5\t2.5\t-1.4\t0.49\t200000\t2900000\n";
    return line.str();
}

// Five telemetry lines and one blank line with a carriage return make two flights, because the
// time falls from 3 back to 1.
TEST(TelemetryFile, SplitsTheFlightsAppendedToIt) {
    test_support::ScratchFolder folder;
    const std::string file =
        folder.Write("telemetry.txt", Line(1, 10) + Line(2, 20) + "\r\n" + Line(3, 30) + Line(1, 12) + Line(2, 22));
    std::vector<TelemetryFlight> flights;
    std::string error;
    ASSERT_TRUE(ReadTelemetryFile(file, flights, error)) << error;
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].lines.size(), 3u);
    EXPECT_EQ(flights[1].firstLine, 5);
    EXPECT_DOUBLE_EQ(flights[1].lines[1].altitude, 22);
    EXPECT_DOUBLE_EQ(flights[1].lines[1].thrust, 2900000);
    EXPECT_DOUBLE_EQ(flights[1].lines[1].latitude, 0.49);
}

// Each case breaks the format in one way and expects the message to name the right line. Blanks
// shows that spaces do not replace tabs, and Empty that a file of blank lines is refused as a
// whole, without a line number.
TEST(TelemetryFile, NamesTheLineThatIsNotEightNumbers) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    test_support::ScratchFolder folder;
    for (const Case& c : {Case{"SevenColumns", Line(1, 1) + "2\t1\t1\t1\t1\t1\t1\n", "telemetry.txt:2: expected eight"},
                          Case{"NineColumns", "1\t1\t1\t1\t1\t1\t1\t1\t1\n", "telemetry.txt:1: expected eight"},
                          Case{"Blanks", "1 1 1 1 1 1 1 1\n", "telemetry.txt:1: expected eight"},
                          Case{"NotANumber", Line(1, 1) + Line(2, 2) + "3\tx\t1\t1\t1\t1\t1\t1\n", "telemetry.txt:3:"},
                          Case{"NotFinite", "1\tnan\t1\t1\t1\t1\t1\t1\n", "telemetry.txt:1:"},
                          Case{"Empty", "\n\n", "telemetry.txt: holds no telemetry line"}}) {
        // Each case writes to the same file name, which the expected messages contain.
        const std::string file = folder.Write("telemetry.txt", c.text);
        std::vector<TelemetryFlight> flights;
        std::string error;
        EXPECT_FALSE(ReadTelemetryFile(file, flights, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Writes a flight of 20 lines and then one of 5, so the number of points in a drawn line tells
// which flight was plotted.
TEST(PlotCommand, DrawsTheLastFlightOfTheFile) {
    test_support::ScratchFolder folder;
    std::string text;
    for (int t = 1; t <= 20; ++t) text += Line(t, 100.0 * t);
    for (int t = 1; t <= 5; ++t) text += Line(t, 10.0 * t);
    const std::string file = folder.Write("telemetry.txt", text);
    std::ostringstream out, err;
    ASSERT_EQ(RunPadsim({"plot", file, "-o", folder / "plot.svg"}, out, err), 0) << err.str();
    std::ifstream in(folder / "plot.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto root = xml::XmlParser::Parse(svg, error);
    ASSERT_NE(root, nullptr) << error;
    std::vector<std::string> plots;
    for (const auto* e : root->All("svg")) {
        if (e->HasClass("plot")) plots.push_back(e->Attribute("id"));
    }
    // Fewer plots than the flight report draws: these six are what the command makes of the eight
    // telemetry columns.
    EXPECT_EQ(plots, (std::vector<std::string>{"plot-altitude", "plot-ascent-profile", "plot-speed", "plot-mass",
                                               "plot-thrust", "plot-ground-track"}));
    // Five points are four blanks plus one; the first flight would give 20.
    for (const auto* line : root->All("polyline")) {
        const std::string points = line->Attribute("points");
        EXPECT_EQ(std::count(points.begin(), points.end(), ' ') + 1, 5) << "the second flight has five lines";
    }
    EXPECT_NE(out.str().find("flight 2 of 2"), std::string::npos) << out.str();

    std::ostringstream out2, err2;
    // Flights are numbered from 1, so 3 is the first number past the end of this file, and the
    // message says how many it holds.
    EXPECT_EQ(RunPadsim({"plot", file, "-o", folder / "plot.svg", "--flight", "3"}, out2, err2), 1);
    EXPECT_NE(err2.str().find("the file holds 2 flights"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace padsim::report
