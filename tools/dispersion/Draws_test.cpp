// The draws of a run: reproducible from the seed and the run's index alone,
// normal, cut at zero for factors; the --vary reader; the runs of a shard.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "dispersion/DispersionSetup.h"
#include "dispersion/Draws.h"
#include "dispersion/VariationOptions.h"

namespace padsim::dispersion {
namespace {

// Runs the texts through the real option parser, so a test states its variations as a user would
// type them. A refusal is reported with its message but does not stop the calling test.
std::vector<Variation> Parsed(const std::vector<std::string>& texts) {
    std::vector<Variation> variations;
    std::string error;
    EXPECT_TRUE(ParseVariations(texts, variations, error)) << error;
    return variations;
}

// The order matters to the tests: the first draw of a run is the first variation's for
// DemoLauncher.
const std::vector<std::string> vessels = {"DemoLauncher", "PadTower"};

TEST(Draws, DependOnlyOnTheSeedAndTheRunIndex) {
    const auto variations = Parsed({"thrust=2%", "fuel=1%", "launch=2s"});
    // Run 7 drawn alone, after others, or among a different set of vessels
    // and variations: the same figures.
    const RunDraws alone = DrawRun(1, 7, variations, vessels);
    // The results are thrown away on purpose: seven draws in between would shift run 7 if a
    // generator were shared between calls.
    for (std::uint64_t run = 0; run < 7; ++run) DrawRun(1, run, variations, vessels);
    const RunDraws again = DrawRun(1, 7, variations, vessels);
    // Two variations for each of two vessels and one launch offset: 2 × 2 + 1 = 5. It is an ASSERT
    // because the entries are indexed below.
    ASSERT_EQ(alone.named.size(), 5u);
    EXPECT_EQ(alone.named, again.named);
    // Without fuel, launch and PadTower, DemoLauncher.thrust is still the first entry, so index 0
    // compares the same draw, name and value together.
    const RunDraws fewer = DrawRun(1, 7, Parsed({"thrust=2%"}), {"DemoLauncher"});
    EXPECT_EQ(fewer.named[0], alone.named[0]) << "DemoLauncher.thrust";
    // The table and the named list must hold the very same double, so equality is exact and not
    // within a tolerance.
    EXPECT_EQ(alone.table.at("DemoLauncher").thrust, alone.named[0].second);
    EXPECT_EQ(alone.table.at("DemoLauncher").isp, 1.0) << "not varied";

    // The names are the same in both lists, so a difference can only come from a drawn value.
    EXPECT_NE(DrawRun(1, 8, variations, vessels).named, alone.named) << "another run";
    EXPECT_NE(DrawRun(2, 7, variations, vessels).named, alone.named) << "another seed";
    EXPECT_NE(alone.table.at("DemoLauncher").thrust, alone.table.at("PadTower").thrust) << "each vessel its own draw";

    // Pinned: a run file must read the same on every machine and every
    // build; a change here changes every dispersion ever flown.
    EXPECT_NEAR(StandardNormal(1, 0, "thrust", "DemoLauncher"), -1.6261906069400211, 1e-12);
}

// Seed and run indices are fixed, so the sample is the same at every execution: the tolerances are
// met or missed for good, never by chance.
TEST(Draws, AreStandardNormal) {
    constexpr int count = 40000;
    double sum = 0, squares = 0;
    int beyondTwo = 0;
    for (int run = 0; run < count; ++run) {
        const double z = StandardNormal(3, static_cast<std::uint64_t>(run), "isp", "A");
        // Stops at the first bad deviate, as one NaN or infinity would spoil both sums and hide
        // which run gave it.
        ASSERT_TRUE(std::isfinite(z));
        sum += z;
        squares += z * z;
        if (std::fabs(z) > 2) ++beyondTwo;
    }
    const double mean = sum / count, variance = squares / count - mean * mean;
    EXPECT_NEAR(mean, 0, 0.02);  // five standard errors
    // The variance of 40000 normal deviates has a standard error of sqrt(2/40000), about 0.007.
    EXPECT_NEAR(variance, 1, 0.04);
    // A normal deviate lies beyond 2 on either side with a probability of 0.0455; over 40000 draws
    // the standard error of that share is about 0.001.
    EXPECT_NEAR(beyondTwo / double(count), 0.0455, 0.006);
}

TEST(Draws, ZeroSigmaIsExactlyNominalAndFactorsStayPositive) {
    const RunDraws zero = DrawRun(5, 3, Parsed({"thrust=0%", "drag=0%", "launch=0s"}), vessels);
    for (const auto& [name, value] : zero.named) EXPECT_EQ(value, name == "launch" ? 0.0 : 1.0) << name;
    EXPECT_EQ(zero.launchOffset, 0.0);
    // Zero times a negative deviate is -0.0, which compares equal to 0.0 above; only the sign bit
    // tells the two apart.
    EXPECT_FALSE(std::signbit(zero.launchOffset));

    // With a sigma of 0.8 the factor 1 + 0.8·z is 0 or below for z at or below -1.25, about one
    // first draw in ten, so 2000 runs go through the redraw many times.
    const auto wide = Parsed({"drymass=80%"});
    for (std::uint64_t run = 0; run < 2000; ++run) {
        EXPECT_GT(DrawRun(1, run, wide, {"A"}).table.at("A").dryMass, 0) << run;
    }
}

TEST(VaryOption, RefusesWhatItCannotRead) {
    // Each text is paired with a fragment its message must hold. inf and nan get the same answer
    // as -1: they are refused for their value, not as unreadable numbers.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"thrus=1%", "unknown variation 'thrus' (known: thrust, isp, fuel, drymass, drag, launch)"},
        {"thrust", "expected NAME=SIGMA"},
        {"thrust=-1%", "expected a standard deviation of 0 or more"},
        {"thrust=inf%", "expected a standard deviation of 0 or more"},
        {"thrust=nan%", "expected a standard deviation of 0 or more"},
        {"thrust=1", "expected a standard deviation in % after 'thrust='"},
        {"launch=2%", "expected a standard deviation in s after 'launch='"},
        {"thrust=%", "expected a standard deviation in %"},
        {"thrust=1x%", "expected a number before '%'"},
        {"thrust= 1%", "expected a number before '%'"},
    };
    for (const auto& c : cases) {
        std::vector<Variation> variations;
        std::string error;
        EXPECT_FALSE(ParseVariations({c.text}, variations, error)) << c.text;
        // The message must quote the option as typed, followed by a colon, so a user with several
        // --vary options sees which one is meant.
        EXPECT_NE(error.find(std::string("--vary ") + c.text + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    }
    std::vector<Variation> variations;
    std::string error;
    // Each text is valid alone; it is the repeated name that is refused, and the message quotes
    // the first one given.
    EXPECT_FALSE(ParseVariations({"fuel=1%", "fuel=2%"}, variations, error));
    EXPECT_NE(error.find("'fuel' is already given as fuel=1%"), std::string::npos) << error;

    // The vector comes from the refused call above; finding thrust at index 0 shows that nothing
    // of that call is left in front.
    ASSERT_TRUE(ParseVariations({"thrust=1.5%", "launch=2s"}, variations, error)) << error;
    // A percentage is stored as a fraction, 1.5 / 100 = 0.015, while seconds are stored as typed.
    EXPECT_DOUBLE_EQ(variations[0].sigma, 0.015);
    EXPECT_DOUBLE_EQ(variations[1].sigma, 2.0);
}

// A frame length per run: inside its interval, spread over it by its
// logarithm, reproducible, and leaving the other draws as they were.
TEST(FrameLengthDraw, IsReproducibleInsideItsIntervalAndLeavesTheOtherDrawsAlone) {
    FrameLengths lengths;
    std::string error;
    ASSERT_TRUE(ParseFrameLengths("--frame-length", "0.005:0.08", lengths, error)) << error;
    const auto variations = Parsed({"thrust=2%", "launch=2s"});
    // The geometric middle is sqrt(0.005 × 0.08) = sqrt(0.0004) = 0.02.
    int belowMiddle = 0;  // below the geometric middle, 0.02 s
    constexpr int runs = 4000;
    for (std::uint64_t run = 0; run < runs; ++run) {
        const RunDraws with = DrawRun(9, run, variations, vessels, lengths);
        ASSERT_GE(with.frameLength, 0.005);
        ASSERT_LE(with.frameLength, 0.08);
        ASSERT_EQ(with.named.back().first, "frameLength");
        // With no variations and no vessels the length must still be the same double: it may
        // depend on the seed, the run and the interval alone.
        EXPECT_EQ(with.frameLength, DrawRun(9, run, {}, {}, lengths).frameLength) << "whatever else is drawn";
        const RunDraws without = DrawRun(9, run, variations, vessels);
        EXPECT_EQ(without.frameLength, 0.0);
        // The frame length is the last entry; with it cut off, the rest must equal the draws made
        // without an interval.
        EXPECT_EQ(std::vector(with.named.begin(), with.named.end() - 1), without.named) << run;
        belowMiddle += with.frameLength < 0.02 ? 1 : 0;
    }
    // Log-uniform: half the runs below the geometric middle (a uniform
    // draw would put a fifth there); five standard errors.
    EXPECT_NEAR(belowMiddle / double(runs), 0.5, 0.04);
    EXPECT_NE(DrawRun(9, 0, {}, {}, lengths).frameLength, DrawRun(10, 0, {}, {}, lengths).frameLength);
    // Equal bounds pass the parser, and DrawFrameLength then returns the bound without going
    // through logarithms, so the exact comparison below holds.
    ASSERT_TRUE(ParseFrameLengths("--frame-length", "0.02:0.02", lengths, error));
    EXPECT_EQ(DrawRun(1, 3, {}, {}, lengths).frameLength, 0.02) << "an interval of one length gives that length";

    // Number refuses nan as not finite, so it gets the format message and never reaches the range
    // checks.
    const struct {
        const char* text;
        const char* says;
    } refused[] = {
        {"0:0.03", "above 0 s"},          {"-0.01:0.03", "above 0 s"},  {"0.05:0.01", "MIN at or below MAX"},
        {"0.01:2", "at most 1 s"},        {"0.01", "expected MIN:MAX"}, {"0.01:x", "expected MIN:MAX"},
        {"nan:0.03", "expected MIN:MAX"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ParseFrameLengths("--frame-length", c.text, lengths, error)) << c.text;
        EXPECT_NE(error.find(std::string("--frame-length ") + c.text + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    }
}

// The shards of a set fly every run of it once.
TEST(Shards, CoverTheRunsOnceBetweenThem) {
    // The sizes include sets smaller than the number of shards, such as 1 run over 8, where some
    // shards have nothing to fly. With first 5, 7 runs and 3 shards, the shards fly 6 and 9, then
    // 7 and 10, then 5, 8 and 11.
    for (std::uint64_t first : {0u, 5u, 13u}) {
        for (std::uint64_t runs : {1u, 7u, 40u}) {
            for (std::uint64_t shards : {1u, 3u, 8u}) {
                // A multiset keeps duplicates, so a run flown by two shards shows in the size, and
                // it iterates in increasing order for the check below.
                std::multiset<std::uint64_t> flown;
                for (std::uint64_t shard = 1; shard <= shards; ++shard) {
                    DispersionSetup s;
                    s.first = first;
                    s.runs = runs;
                    s.shard = shard;
                    s.shards = shards;
                    for (std::uint64_t job = 0; job < SelectedRunCount(s); ++job) {
                        const std::uint64_t run = SelectedRun(s, job);
                        // The shard follows from the run's own index, not from its distance to
                        // `first`, so a run keeps its shard when the set starts elsewhere.
                        EXPECT_EQ(run % shards, shard - 1);
                        flown.insert(run);
                    }
                }
                ASSERT_EQ(flown.size(), runs) << first << " " << runs << " " << shards;
                std::uint64_t expected = first;
                for (std::uint64_t run : flown) EXPECT_EQ(run, expected++);
            }
        }
    }
}

}  // namespace
}  // namespace padsim::dispersion
