// The summary's figures against a small set worked by hand, and the order
// of the worst runs.

#include <gtest/gtest.h>

#include <cmath>

#include "dispersion/RunStatistics.h"
#include "dispersion/WorstRuns.h"

namespace padsim::dispersion {
namespace {

// A periapsis that is not finite is stored as null, because a NaN put in directly would still be a
// JSON number and miss the branch of Figure that handles other types.
nlohmann::json Line(std::uint64_t run, const char* outcome, double periapsis, double apoapsis = 300) {
    nlohmann::json j = {{"run", run}, {"outcome", outcome}, {"apoapsis", apoapsis}, {"inclination", 28.5}};
    j["periapsis"] = std::isfinite(periapsis) ? nlohmann::json(periapsis) : nlohmann::json(nullptr);
    return j;
}

TEST(RunStatistics, MatchTheFiguresWorkedByHand) {
    // Periapses 100, 200, 250, 300, 400 and one run without a figure.
    RunStatistics s;
    // The periapses arrive unsorted, so the percentiles below hold only if SpreadOf sorts them.
    s.Add(FiguresOf(Line(0, "orbit", 250)));
    s.Add(FiguresOf(Line(1, "suborbital", 100)));
    s.Add(FiguresOf(Line(2, "orbit", 400)));
    s.Add(FiguresOf(Line(3, "error", NAN)));
    s.Add(FiguresOf(Line(4, "orbit", 300)));
    s.Add(FiguresOf(Line(5, "crashed", 200)));
    EXPECT_EQ(s.runs(), 6u);
    EXPECT_EQ(s.count(Outcome::Orbit), 3u);
    EXPECT_EQ(s.count(Outcome::Error), 1u);
    const Spread p = s.periapsis();
    // The error run counts in runs() but has no periapsis, hence 5 of 6.
    EXPECT_EQ(p.count, 5u);
    EXPECT_DOUBLE_EQ(p.mean, 250);
    // Squares of the deviations: 22500 + 2500 + 0 + 2500 + 22500 = 50000, over n - 1 = 4.
    EXPECT_DOUBLE_EQ(p.standardDeviation, std::sqrt(12500.0));
    EXPECT_DOUBLE_EQ(p.p50, 250);
    EXPECT_DOUBLE_EQ(p.p1, 100 + 0.04 * 100);   // rank 0.04 between 100 and 200
    EXPECT_DOUBLE_EQ(p.p99, 300 + 0.96 * 100);  // rank 3.96 between 300 and 400
    const Spread a = s.apoapsis();
    // Exact equality is fair here: all six apoapses are 300, so every delta after the first is 0.
    EXPECT_EQ(a.standardDeviation, 0);
    EXPECT_EQ(a.p1, 300);

    const std::string text = s.Text();
    // Escape is not in the text because outcomes with no runs are left out.
    EXPECT_NE(text.find("runs: 6, orbit 3, suborbital 1, crashed 1, error 1"), std::string::npos) << text;
    EXPECT_NE(text.find("orbit: 50.00 %"), std::string::npos) << text;
    EXPECT_NE(text.find("periapsis (km, 5 runs): mean 250.000, sd 111.803, p1 104.000, p50 250.000, p99 396.000"),
              std::string::npos)
        << text;
}

TEST(RunStatistics, EdgeCases) {
    EXPECT_TRUE(std::isnan(SpreadOf({}).mean));
    const Spread one = SpreadOf({5});
    // With one value each percentile has rank 0 and both neighbours are that value.
    EXPECT_EQ(one.mean, 5);
    EXPECT_EQ(one.standardDeviation, 0);
    EXPECT_EQ(one.p99, 5);
    // A spread of centimetres beside 260 km loses nothing to cancellation.
    const Spread tight = SpreadOf({260000.001, 260000.002, 260000.003});
    // Deviations of -0.001, 0 and 0.001 give squares of 2e-6 in all, over n - 1 = 2.
    EXPECT_NEAR(tight.standardDeviation, 0.001, 1e-9);
    // The newline straight after the 0 shows that no outcome is listed.
    EXPECT_EQ(RunStatistics().Text().substr(0, 8), "runs: 0\n");
}

// The rows 0 of 10 and 10 of 10 mirror each other: 1 - 0.2775 = 0.7225. They also reach the ends
// of the range, where the bounds are clamped.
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
    for (const auto& c : cases) {
        const Interval i = WilsonInterval(c.hits, c.trials);
        EXPECT_NEAR(i.low, c.low, 1e-4) << c.hits << "/" << c.trials;
        EXPECT_NEAR(i.high, c.high, 1e-4) << c.hits << "/" << c.trials;
    }
}

TEST(WorstRuns, ErrorsFirstThenCrashesThenTheLowestPeriapsis) {
    WorstRuns worst(3);
    worst.Offer(Line(0, "orbit", 250));
    worst.Offer(Line(1, "orbit", 180));
    worst.Offer(Line(2, "suborbital", 90));
    // The list is full with runs 2, 1, 0. This orbit goes in after the suborbital run despite its
    // low periapsis, and run 0 drops out.
    worst.Offer(Line(3, "orbit", 100));
    worst.Offer(Line(4, "crashed", -6000));
    worst.Offer(Line(5, "error", NAN));
    // Run 6 meets the list 5, 4, 2 and is turned away at once, as an orbit is never worse than a
    // suborbital run.
    worst.Offer(Line(6, "orbit", 120));
    ASSERT_EQ(worst.lines().size(), 3u);
    EXPECT_EQ(worst.lines()[0]["run"], 5);
    EXPECT_EQ(worst.lines()[1]["run"], 4);
    EXPECT_EQ(worst.lines()[2]["run"], 2);
}

}  // namespace
}  // namespace padsim::dispersion
