// The summary's figures against a small set worked by hand, and the order
// of the worst runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "dispersion/RunStatistics.h"
#include "dispersion/WorstRuns.h"
#include "flight/OrbitTargets.h"

namespace padsim::dispersion {
namespace {

// A periapsis that is not finite becomes null, which FiguresOf reads as NaN. The apoapsis is
// stored as given: a NaN stays a number in memory and is dropped later by SpreadOf.
nlohmann::json Line(std::uint64_t run, const char* outcome, double periapsis, double apoapsis = 300) {
    nlohmann::json j = {{"run", run}, {"outcome", outcome}, {"apoapsis", apoapsis}, {"inclination", 28.5}};
    j["periapsis"] = std::isfinite(periapsis) ? nlohmann::json(periapsis) : nlohmann::json(nullptr);
    return j;
}

TEST(RunStatistics, MatchTheFiguresWorkedByHand) {
    // Periapses 100, 200, 250, 300, 400 and one run without a figure.
    RunStatistics s;
    // The periapses are added out of order, so the percentiles are right only if SpreadOf sorts.
    s.Add(FiguresOf(Line(0, "orbit", 250)));
    s.Add(FiguresOf(Line(1, "suborbital", 100)));
    s.Add(FiguresOf(Line(2, "orbit", 400)));
    // This run counts among the 6 runs and as the one error, but has no periapsis, hence the count
    // of 5 below.
    s.Add(FiguresOf(Line(3, "error", NAN)));
    s.Add(FiguresOf(Line(4, "orbit", 300)));
    s.Add(FiguresOf(Line(5, "crashed", 200)));
    EXPECT_EQ(s.runs(), 6u);
    EXPECT_EQ(s.count(Outcome::Orbit), 3u);
    EXPECT_EQ(s.count(Outcome::Error), 1u);
    const Spread p = s.periapsis();
    EXPECT_EQ(p.count, 5u);
    EXPECT_DOUBLE_EQ(p.mean, 250);
    // Squares of the deviations: 22500 + 2500 + 0 + 2500 + 22500 = 50000, over n - 1 = 4.
    EXPECT_DOUBLE_EQ(p.standardDeviation, std::sqrt(12500.0));
    // Rank 0.5 * 4 = 2 falls right on the third value, with nothing to interpolate.
    EXPECT_DOUBLE_EQ(p.p50, 250);
    EXPECT_DOUBLE_EQ(p.p1, 100 + 0.04 * 100);   // rank 0.04 between 100 and 200
    EXPECT_DOUBLE_EQ(p.p99, 300 + 0.96 * 100);  // rank 3.96 between 300 and 400
    const Spread a = s.apoapsis();
    // Every apoapsis is 300, the error run's included, so each step after the first has a delta of
    // 0 and the result is exactly 0.
    EXPECT_EQ(a.standardDeviation, 0);
    EXPECT_EQ(a.p1, 300);

    const std::string text = s.Text();
    // No run escaped, so that outcome must not be listed.
    EXPECT_NE(text.find("runs: 6, orbit 3, suborbital 1, crashed 1, error 1"), std::string::npos) << text;
    EXPECT_NE(text.find("orbit: 50.00 %"), std::string::npos) << text;
    EXPECT_NE(text.find("periapsis (km, 5 runs): mean 250.000, sd 111.803, p1 104.000, p50 250.000, p99 396.000"),
              std::string::npos)
        << text;
}

// Targets 200 x 300 km, tolerance 10 km: a hand-made set with a run on each
// side of each edge.
TEST(RunStatistics, WithinToleranceAndTheInOrbitSpreadMatchTheSetByHand) {
    const OrbitTargets targets{200, 300, 10, false, 0};
    // The miss is the larger of the two, not their sum: 190 x 305 is off by 10 and 5 and misses by
    // 10, which still counts as within. A run not in orbit is outside even with a miss of 0, and a
    // NaN apoapsis makes the miss NaN.
    const struct {
        const char* name;
        bool inOrbit;
        double periapsis, apoapsis, inclination;
        bool within;
        double missedBy;
    } cases[] = {
        {"on the targets", true, 200, 300, 28, true, 0},
        {"periapsis at the edge", true, 190, 305, 28, true, 10},
        {"periapsis past it", true, 189.9, 300, 28, false, 10.1},
        {"apoapsis past it", true, 200, 311, 28, false, 11},
        {"on the figures but not in orbit", false, 200, 300, 28, false, 0},
        {"open orbit", true, 200, NAN, 28, false, NAN},
    };
    RunStatistics s;
    std::uint64_t run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithinTolerance(c.inOrbit, c.periapsis, c.apoapsis, c.inclination, targets), c.within);
        const double missed = MissedBy(c.periapsis, c.apoapsis, targets);
        // NaN equals nothing and is near nothing, so it needs its own check.
        if (std::isnan(c.missedBy)) {
            EXPECT_TRUE(std::isnan(missed));
        } else {
            EXPECT_NEAR(missed, c.missedBy, 1e-9);
        }
        nlohmann::json line = Line(run++, c.inOrbit ? "orbit" : "suborbital", c.periapsis, c.apoapsis);
        // Takes the expected answer of the case, not the result of WithinTolerance, so the counts
        // below test RunStatistics by itself.
        line["withinTolerance"] = c.within;
        s.Add(FiguresOf(line));
    }
    // An inclination target is judged within half a degree.
    const OrbitTargets inclined{200, 300, 10, true, 51.6};
    // 52.1 is half a degree from 51.6 and still counts; 52.2 is 0.6 away and does not.
    EXPECT_TRUE(WithinTolerance(true, 200, 300, 52.1, inclined));
    EXPECT_FALSE(WithinTolerance(true, 200, 300, 52.2, inclined));

    // All six lines carry a true or false, so all are judged, the run not in orbit too; only the
    // first two cases are within.
    EXPECT_EQ(s.judged(), 6u);
    EXPECT_EQ(s.within(), 2u);
    // Periapses over all six: 200, 190, 189.9, 200, 200, 200; over the five in orbit without the sub-orbital one.
    EXPECT_EQ(s.periapsis().count, 6u);
    EXPECT_EQ(s.periapsis(true).count, 5u);
    // The sum is 979.9, and over 5 runs that is the 195.980 looked for in the text below.
    EXPECT_DOUBLE_EQ(s.periapsis(true).mean, (200 + 190 + 189.9 + 200 + 200) / 5);
    EXPECT_EQ(s.apoapsis(true).count, 4u) << "the open orbit has no apoapsis";
    const std::string text = s.Text();
    // The bounds come from WilsonInterval, as its values have a test of their own; what is checked
    // here is that the share is 2 of 6 and how it is written.
    const Interval interval = WilsonInterval(2, 6);
    char within[96];
    std::snprintf(within, sizeof within, "within tolerance: 33.33 %% (95 %% interval %.2f to %.2f %%)",
                  100 * interval.low, 100 * interval.high);
    EXPECT_NE(text.find(within), std::string::npos) << text;
    EXPECT_NE(text.find("periapsis (km, 5 runs in orbit): mean 195.980"), std::string::npos) << text;

    // Without targets nothing is judged and the summary says nothing of tolerance.
    RunStatistics plain;
    // The line has no withinTolerance, so the run stays NotJudged.
    plain.Add(FiguresOf(Line(0, "orbit", 200)));
    EXPECT_EQ(plain.judged(), 0u);
    EXPECT_EQ(plain.Text().find("within tolerance"), std::string::npos);
}

// A draw missing from some lines (a vessel only some runs list) is NaN
// there, and every column is as long as the runs.
TEST(RunStatistics, KeepEachDrawAsAColumnInRunOrder) {
    RunStatistics s;
    nlohmann::json a = Line(0, "orbit", 200), b = Line(1, "orbit", 210);
    // The first run has one draw, the second adds another and the third has none, so a column has
    // to be filled both before its first value and after its last.
    a["draws"] = {{"L.thrust", 1.01}};
    b["draws"] = {{"L.thrust", 0.99}, {"launch", 0.5}};
    s.Add(FiguresOf(a));
    s.Add(FiguresOf(b));
    s.Add(FiguresOf(Line(2, "error", NAN)));
    // Stops the test here if a column is missing, as the lines below index both.
    ASSERT_EQ(s.draws().size(), 2u);
    EXPECT_EQ(s.draws()[0].name, "L.thrust");
    EXPECT_EQ(s.draws()[0].values.size(), 3u);
    EXPECT_EQ(s.draws()[0].values[1], 0.99);
    // Filled in when the second run brought the name for the first time.
    EXPECT_TRUE(std::isnan(s.draws()[1].values[0]));
    EXPECT_EQ(s.draws()[1].values[1], 0.5);
    // Filled in by the third run, which had no draws at all.
    EXPECT_TRUE(std::isnan(s.draws()[1].values[2]));
    EXPECT_TRUE(s.figures()[1].draws.empty()) << "kept once, by column";
}

TEST(RunStatistics, EdgeCases) {
    EXPECT_TRUE(std::isnan(SpreadOf({}).mean));
    const Spread one = SpreadOf({5});
    EXPECT_EQ(one.mean, 5);
    // One value would mean dividing by n - 1 = 0, so the deviation is set to 0 instead of NaN.
    EXPECT_EQ(one.standardDeviation, 0);
    EXPECT_EQ(one.p99, 5);
    // A spread of centimetres beside 260 km loses nothing to cancellation.
    const Spread tight = SpreadOf({260000.001, 260000.002, 260000.003});
    // Squares near 6.76e10 lie about 7.6e-6 apart as doubles, more than the 2e-6 that the squared
    // deviations add up to, so subtracting large sums of squares could not give this result.
    EXPECT_NEAR(tight.standardDeviation, 0.001, 1e-9);
    // The line feed right after the 0 shows that no outcome is listed when there are no runs.
    EXPECT_EQ(RunStatistics().Text().substr(0, 8), "runs: 0\n");
}

TEST(WilsonInterval, MatchesPublishedValues) {
    const struct {
        std::size_t hits, trials;
        double low, high;
    } cases[] = {
        {8, 10, 0.4902, 0.9433},  // the textbook example
        {0, 10, 0.0, 0.2775},
        {10, 10, 0.7225, 1.0},
        {9900, 10000, 0.98791, 0.99183},
    };
    // 0 of 10 and 10 of 10 mirror each other, 0.2775 being 1 - 0.7225. The last case is lopsided
    // around 0.99, reaching further down than up.
    for (const auto& c : cases) {
        const Interval i = WilsonInterval(c.hits, c.trials);
        EXPECT_NEAR(i.low, c.low, 1e-4) << c.hits << "/" << c.trials;
        EXPECT_NEAR(i.high, c.high, 1e-4) << c.hits << "/" << c.trials;
    }
}

// Seven runs are offered to a list of three, and the ones to keep come both early and late, so
// later runs have to push out earlier ones.
TEST(WorstRuns, ErrorsFirstThenCrashesThenTheLowestPeriapsis) {
    WorstRuns worst(3);
    worst.Offer(Line(0, "orbit", 250));
    worst.Offer(Line(1, "orbit", 180));
    worst.Offer(Line(2, "suborbital", 90));
    worst.Offer(Line(3, "orbit", 100));
    worst.Offer(Line(4, "crashed", -6000));
    worst.Offer(Line(5, "error", NAN));
    worst.Offer(Line(6, "orbit", 120));
    ASSERT_EQ(worst.lines().size(), 3u);
    // The error has no periapsis and still comes before the crash at -6000 km: the outcome decides
    // before the figure does.
    EXPECT_EQ(worst.lines()[0]["run"], 5);
    EXPECT_EQ(worst.lines()[1]["run"], 4);
    // Run 2 at 90 km takes the last place ahead of run 3 at 100 km, though one is suborbital and
    // the other in orbit: between these two the lower periapsis decides.
    EXPECT_EQ(worst.lines()[2]["run"], 2);
}

}  // namespace
}  // namespace padsim::dispersion
