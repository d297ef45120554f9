// The SVG of the plots: well-formed whatever the labels hold, axes on round
// numbers, samples that are not finite left out, the ground track split at
// the date line.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "report/DistributionPlots.h"
#include "report/FlightPlots.h"
#include "report/GroundTrack.h"
#include "report/LinePlot.h"
#include "report/MapLabels.h"
#include "report/Markup.h"
#include "report/PlotAxes.h"
#include "report/testing/XmlDocument.h"

namespace padsim::report {
namespace {

// A failed parse is reported here with the start of the text, but does not stop the test: the
// result is then null, and callers assert on it before they look inside.
std::unique_ptr<xml::XmlElement> Parsed(const std::string& svg) {
    std::string error;
    auto root = xml::XmlParser::Parse(svg, error);
    EXPECT_NE(root, nullptr) << error << "\n" << svg.substr(0, 2000);
    return root;
}

// Counts the spaces between points, so "1,2 3,4" gives 1 + 1 = 2. Empty text has no space either
// and would count as one point without the early return.
int PointCount(const xml::XmlElement& polyline) {
    const std::string points = polyline.Attribute("points");
    if (points.empty()) return 0;
    return static_cast<int>(std::count(points.begin(), points.end(), ' ')) + 1;
}

TEST(LinePlot, StaysWellFormedWithMarkupInItsTextsAndSkipsSamplesThatAreNotFinite) {
    LinePlot plot;
    plot.id = "plot-test";
    // The trailing control character is not allowed in XML 1.0 even when escaped; the title is
    // expected to come back with a space in its place.
    plot.title = "Thrust <kN> & \"more\" 'quoted'\x01";
    plot.xLabel = "t < 10";
    plot.yLabel = "a & b";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Five samples with two that are not finite: the line must keep the three others, at times 0,
    // 1 and 3, as one polyline and not break at the gap.
    plot.series.push_back(
        {{0, 1, 2, 3, 4}, {0, 10, nan, 30, std::numeric_limits<double>::infinity()}, "thrust <main>"});
    plot.series.push_back({{0, 4}, {5, 5}, "second & last"});
    plot.markers.push_back({2, "stage 1 <separated>"});
    const auto svg = Parsed(LinePlotSvg(plot));
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->name, "svg");
    EXPECT_EQ(svg->Attribute("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(svg->Attribute("id"), "plot-test");
    EXPECT_EQ(svg->All("title").front()->text, "Thrust <kN> & \"more\" 'quoted' ");
    const auto lines = svg->All("polyline");
    // Has to be an ASSERT, since the next lines index into the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(PointCount(*lines[0]), 3);  // NaN and infinity left out
    EXPECT_EQ(PointCount(*lines[1]), 2);
    EXPECT_NE(svg->AllText().find("second & last"), std::string::npos);  // the legend
}

// Marks that share a time are one mark whose tooltip lists them; past a
// dozen it counts the rest, so thousands of entries at one time stay small.
TEST(LinePlot, MarksSharingATimeAreOneMarkListingAFewAndCountingTheRest) {
    struct Case {
        const char* name;
        int atOneTime;
        std::size_t lines;     // in the shared mark's tooltip
        const char* lastLine;  // of that tooltip
    };
    // Twelve entries are still listed in full. Thirteen give twelve lines and "… and 1 more", 13
    // in all, and 4000 give the same 13 lines with 4000 - 12 = 3988 counted.
    for (const Case& c :
         {Case{"two", 2, 2, "entry 1"}, Case{"a dozen", 12, 12, "entry 11"}, Case{"thirteen", 13, 13, "… and 1 more"},
          Case{"four thousand", 4000, 13, "… and 3988 more"}}) {
        SCOPED_TRACE(c.name);
        LinePlot plot;
        plot.series.push_back({{0, 100}, {0, 1}, "line"});
        for (int i = 0; i < c.atOneTime; ++i) plot.axisMarks.push_back({50, "entry " + std::to_string(i)});
        // A mark at another time has to keep its own tooltip, which shows that only marks sharing
        // a time are merged.
        plot.axisMarks.push_back({90, "later"});
        const std::string text = LinePlotSvg(plot);
        const auto svg = Parsed(text);
        ASSERT_NE(svg, nullptr);
        std::vector<std::string> tooltips;
        // Looks for titles inside polygons only, so the title of the plot itself is not taken for
        // a tooltip.
        for (const auto* polygon : svg->All("polygon")) {
            for (const auto* title : polygon->All("title")) tooltips.push_back(title->text);
        }
        ASSERT_EQ(tooltips.size(), 2u);
        const std::string& shared = tooltips.front();
        // Lines are parted by newlines with none at the end, hence the one added.
        EXPECT_EQ(static_cast<std::size_t>(std::count(shared.begin(), shared.end(), '\n')) + 1, c.lines) << shared;
        EXPECT_EQ(shared.substr(shared.rfind('\n') + 1), c.lastLine);
        EXPECT_EQ(tooltips.back(), "later");
        // Listing all 4000 entries would take well over 30,000 characters, so the limit fails if
        // they are written out anywhere in the SVG.
        EXPECT_LT(text.size(), 20'000u);
    }
}

TEST(LinePlot, SaysSoWhenThereIsNoData) {
    LinePlot plot;
    plot.title = "Empty";
    const auto svg = Parsed(LinePlotSvg(plot));
    ASSERT_NE(svg, nullptr);
    EXPECT_TRUE(svg->All("polyline").empty());
    EXPECT_NE(svg->AllText().find("no data"), std::string::npos);
}

// The apsides axis shows the approach to orbit whatever the flight: from the
// pad (periapsis at the Earth's centre), in orbit already, never reaching it.
TEST(ApsidesSpan, ShowsTheApproachToOrbitAndTheLines) {
    // Builds a sample from kilometres, while the sample holds metres; the expected spans below are
    // in kilometres again.
    auto at = [](double periapsisKm, double apoapsisKm) {
        FlightSample s;
        s.periapsisAltitude = periapsisKm * 1000;
        s.apoapsisAltitude = apoapsisKm * 1000;
        return s;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<FlightSample> samples;
        double target;  // m
        double low, high;
    };
    // From the pad, the periapsis of -6371 is cut off at -100 and the apoapsis of 320 sets the
    // top, being above the target of 307. A flight that stays low gets its top from the target, or
    // 100 without one. In orbit from the start, the span is that of the samples alone, even with a
    // target below them. With nothing recorded, both ends are 100, so the span has no width.
    const Case cases[] = {
        {"from the pad", {at(-6371, 0), at(-3000, 80), at(250, 320)}, 307e3, -100, 320},
        {"in orbit from the start", {at(400, 420), at(398, 421)}, nan, 398, 421},
        {"in orbit above the target", {at(400, 420)}, 307e3, 400, 420},
        {"never reaching orbit", {at(-6371, 0), at(-6000, 40)}, 307e3, -100, 307},
        {"never lifting off", {at(-6371, 0)}, nan, -100, 100},
        {"no apsides recorded", {at(nan, nan)}, nan, 100, 100},
    };
    for (const Case& c : cases) {
        const ValueSpan span = ApsidesSpan(c.samples, c.target);
        EXPECT_NEAR(span.low, c.low, 1e-9) << c.name;
        EXPECT_NEAR(span.high, c.high, 1e-9) << c.name;
    }
}

// Parts that fall together, near the map's edge: every label finds a place
// of its own inside the map, moved off with a leader where it must.
TEST(MapLabels, NoTwoOverlapNorLeaveTheMap) {
    const LabelBox bounds{0, 0, 400, 200};
    std::vector<LabelRequest> requests;
    // Twelve places half a pixel apart, 10 px from the right edge: their labels can neither all
    // sit beside their place nor run to the right of it. The request after them tries the bottom
    // left corner.
    for (int i = 0; i < 12; ++i) requests.push_back({390, 100 + 0.5 * i, "Demo\\DemoBooster_" + std::to_string(i)});
    requests.push_back({5, 195, "launch site", true});
    const std::vector<PlacedLabel> labels = PlaceLabels(requests, bounds, 11);
    ASSERT_EQ(labels.size(), requests.size());
    int leaders = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelBox& a = labels[i].box;
        EXPECT_TRUE(a.left >= 0 && a.right <= 400 && a.top >= 0 && a.bottom <= 200) << requests[i].text;
        // Comparing with the earlier labels only is enough, since each pair then comes up once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(a.Overlaps(labels[j].box)) << i << " and " << j;
        leaders += labels[i].leader ? 1 : 0;
    }
    EXPECT_GT(leaders, 0);
    EXPECT_TRUE(labels[0].endAnchored);  // no room right of the place
}

// The orbit line joins a histogram's range when the runs spread near it,
// never at the cost of squashing a tight cluster into a bar or two.
TEST(Histogram, TakesTheOrbitLineOnlyWhereItDoesNotSquashTheRuns) {
    struct Case {
        const char* name;
        std::vector<double> values;
        bool lineDrawn;
    };
    // In the first case the line at 100 lies 30 below runs that spread over 129, so it costs
    // little room. In the second the runs span 3.8 and the line lies 148 below them; an axis
    // reaching down to it would leave them a sliver.
    for (const Case& c : {Case{"spread down towards it", {130, 131, 206, 252, 258, 259}, true},
                          Case{"a tight cluster far above it", {248.1, 249.0, 249.7, 250.2, 251.4, 251.9}, false}}) {
        Histogram h;
        h.values = c.values;
        h.lines.push_back({100, "orbit: periapsis 100 km"});
        const auto svg = Parsed(HistogramSvg(h));
        ASSERT_NE(svg, nullptr);
        std::size_t bars = 0, lines = 0;
        // Bars and lines are counted within their own groups, as the plot may hold other
        // rectangles and lines, such as the background and the grid.
        for (const auto* g : svg->All("g")) {
            if (g->HasClass("bars")) bars += g->All("rect").size();
            if (g->HasClass("lines")) lines += g->All("line").size();
        }
        EXPECT_EQ(lines, c.lineDrawn ? 1u : 0u) << c.name;
        EXPECT_GE(bars, 4u) << c.name << ": the runs' spread stays visible";
    }
}

TEST(PlotAxes, TicksLieOnRoundNumbers) {
    struct Case {
        double low, high;
        int wanted;
        double axisLow, axisHigh, step;
    };
    // The ends move outwards to multiples of the step: -3.2 to 7.9 with step 2 becomes -4 to 8. A
    // range without width, 5 to 5, is widened to 4 to 6, so that scaling by the axis does not
    // divide by zero.
    for (const Case& c : {Case{0, 97, 5, 0, 100, 20}, Case{-3.2, 7.9, 5, -4, 8, 2}, Case{0, 0.37, 4, 0, 0.4, 0.1},
                          Case{5, 5, 5, 4, 6, 0.5}, Case{250, 6000, 8, 0, 6000, 1000}}) {
        const Axis axis = NiceAxis(c.low, c.high, c.wanted);
        EXPECT_NEAR(axis.low, c.axisLow, 1e-12) << c.low << ".." << c.high;
        EXPECT_NEAR(axis.high, c.axisHigh, 1e-12) << c.low << ".." << c.high;
        EXPECT_NEAR(axis.step, c.step, 1e-12) << c.low << ".." << c.high;
        EXPECT_NEAR(axis.ticks.front(), axis.low, 1e-12);
        EXPECT_NEAR(axis.ticks.back(), axis.high, 1e-9);
    }
    // The step sets the number of decimals: 0.1 gives one, 500 gives none. The first value carries
    // a rounding error from adding up steps, and the second must not show as "-0.0".
    EXPECT_EQ(TickText(0.30000000000000004, 0.1), "0.3");
    EXPECT_EQ(TickText(-1e-17, 0.1), "0.0");
    EXPECT_EQ(TickText(2000, 500), "2000");
}

TEST(Markup, WritesNumbersShortAndNeverNaN) {
    EXPECT_EQ(Number(12.5), "12.5");
    EXPECT_EQ(Number(3.0), "3");
    // A minus sign must not survive when the digits round to zero.
    EXPECT_EQ(Number(-0.001), "0");
    EXPECT_EQ(Number(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(Number(1e6), "1000000");
    // Rounded as %.2f rounds (the binary value, ties to even), however large.
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"0.125 is exact: a tie, to even", 0.125, "0.12"},    {"0.375 is exact: a tie, to even", 0.375, "0.38"},
        {"1.005 lies below its decimal", 1.005, "1"},         {"2.675 lies below its decimal", 2.675, "2.67"},
        {"negative, rounded away from 0", -12.346, "-12.35"}, {"negative rounding to 0", -0.004, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Number(c.value), c.text) << c.name;
    // The largest double has 309 digits before the point, which catches a buffer or an integer
    // type too small for it.
    const std::string largest = Number(1.7976931348623157e308);
    EXPECT_EQ(largest.size(), 309u) << "every digit of the largest double";
    EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
    EXPECT_EQ(TickText(0.125, 0.01), "0.12");
}

// Escaping takes plain text whole and works through the rest.
TEST(Markup, EscapesEntitiesControlsAndWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string escaped;
    };
    // The text with control characters is given its length, 8, and its literal is split after
    // \x01, because a hex escape would otherwise take the following "b" as one more digit.
    const Case cases[] = {
        {"plain ASCII as it stands", "12.5,3 -80.6 L", "12.5,3 -80.6 L"},
        {"the five entities", "a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
        {"controls as spaces, tab and newline kept",
         std::string("a\x01"
                     "b\tc\nd\x1f",
                     8),
         "a b\tc\nd "},
        {"UTF-8 kept", "caf\xc3\xa9 & co", "caf\xc3\xa9 &amp; co"},
        {"Windows-1252 made UTF-8", "\x93quoted\x94 <", "\xe2\x80\x9cquoted\xe2\x80\x9d &lt;"},
        {"an entity before a Windows-1252 byte", "R&D \xe9t\xe9", "R&amp;D \xc3\xa9t\xc3\xa9"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Escaped(c.bytes), c.escaped) << c.name;
        // The "<" already in the string must stay as it is: appending escapes the new bytes only.
        std::string appended = "<";
        AppendEscaped(appended, c.bytes);
        EXPECT_EQ(appended, "<" + c.escaped) << c.name;
    }
}

// Number's digits are worked out by hand; to_chars, which rounds the
// binary value exactly, is the reference, on values where a slip would
// show: exact ties, the neighbours of decimal halves, every magnitude from
// the subnormals to past where the hand-made digits stop, both signs.
TEST(Markup, WritesNumbersAsToCharsRoundsThem) {
    // Brings the output of to_chars to the short form Number writes: two decimals, then trailing
    // zeros and a bare point removed, so 12.50 becomes "12.5" and 3.00 becomes "3".
    const auto reference = [](double value) {
        if (!std::isfinite(value)) return std::string("0");
        // Room for the longest result: a sign, 309 digits, the point and two decimals make 313.
        char buffer[400];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        EXPECT_EQ(error, std::errc());
        // There are always two decimals, so stripping zeros stops at the point at the latest and
        // 100.00 becomes "100", not "1".
        char* last = end;
        while (last[-1] == '0') --last;
        if (last[-1] == '.') --last;
        std::string text(buffer, last);
        return text == "-0" ? std::string("0") : text;
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  4.9e-324,
                                  -2.2250738585072014e-308,
                                  0.005,
                                  0.015,
                                  0.025,
                                  99.995,
                                  999999999999999.9,
                                  1e15,
                                  -1e15,
                                  1.0000000000000002e15,
                                  9007199254740993.0};
    for (int k = -20000; k <= 20000; ++k) values.push_back(k / 8.0);  // ties at .125, .375, ...
    for (int k = -20000; k <= 20000; ++k) {
        const double half = (k + 0.5) / 100.0;  // a decimal half, never exact
        values.push_back(half);
        // The large second arguments only give the direction: these are the next doubles above and
        // below, which may round to different sides.
        values.push_back(std::nextafter(half, 1e300));
        values.push_back(std::nextafter(half, -1e300));
    }
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937_64 random(29);
    for (int i = 0; i < 100000; ++i) {
        // Draws the exponent evenly, not the value; otherwise nearly all the numbers would lie in
        // the top decade or two and small ones would hardly be tried.
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-6, 17)(random));
        values.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    int wrong = 0;
    for (double v : values) {
        const std::string expected = reference(v);
        // The count goes up only on a mismatch, as && stops before it otherwise. Only the first
        // ten are printed, since one slip could show in many of the 260,017 values; the final
        // check still sees them all.
        if (Number(v) != expected && ++wrong <= 10)
            ADD_FAILURE() << std::hexfloat << v << ": " << Number(v) << ", not " << expected;
        // Starts from a string that is not empty, to show that the number is added at the end and
        // what was there is kept.
        std::string appended = "x";
        AppendNumber(appended, v);
        if (appended != "x" + expected && ++wrong <= 10)
            ADD_FAILURE() << std::hexfloat << v << " appended: " << appended;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(GroundTrack, SplitsAtTheDateLineAndShowsTheGlobeOnceItWraps) {
    // Points are longitude, then latitude, in degrees. This track stays far from the date line, so
    // it must remain one line.
    const auto local = Parsed(GroundTrackSvg("t", "Track", {{-80.6, 28.5}, {-79.0, 28.4}, {-77.5, 28.0}}));
    ASSERT_NE(local, nullptr);
    ASSERT_EQ(local->All("polyline").size(), 1u);
    EXPECT_EQ(PointCount(*local->All("polyline").front()), 3);
    EXPECT_EQ(local->All("circle").size(), 2u);  // start and end

    // From 179 to -179 is 2 degrees on the globe but 358 in the numbers; drawn as one line it
    // would cross the whole map. Two points lie on each side, so both parts have something to
    // draw.
    const auto wrapped = Parsed(GroundTrackSvg("t", "Track", {{170, 10}, {179, 12}, {-179, 14}, {-170, 15}}));
    ASSERT_NE(wrapped, nullptr);
    ASSERT_EQ(wrapped->All("polyline").size(), 2u);
    EXPECT_NE(wrapped->AllText().find("-180"), std::string::npos);
    EXPECT_NE(wrapped->AllText().find("180"), std::string::npos);
}

}  // namespace
}  // namespace padsim::report
