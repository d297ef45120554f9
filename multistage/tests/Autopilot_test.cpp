/*
 * Feeds hand-filled records to the autopilot's calculation functions and compares the results with
 * worked values, without a host, a vessel or a frame loop. Ramps and pitch programmes are given in
 * percent, degrees and seconds, and come back as level fractions and radians. The cutoff cases
 * need only two orbital elements and a target in km. The clock test shows how the origin that
 * guidance time is counted from follows from the first entry.
 */
#include "flight/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Angles.h"

namespace multistage {

namespace {

constexpr double Degree = config_text::DegreesToRadians;

// Levels are in percent and the duration in seconds. The other fields keep the record's defaults,
// so a result can depend only on these three and the elapsed time.
AutopilotRecord Ramp(double from, double to, double duration) {
    AutopilotRecord ap;
    ap.rampFrom = from;
    ap.rampTo = to;
    ap.rampDuration = duration;
    return ap;
}

TEST(EngineRamp, RisesLinearlyAndEndsAtItsEndLevel) {
    const AutopilotRecord ap = Ramp(0, 100, 10);
    const RampCommand half = EngineRampCommand(ap, 5.0);
    EXPECT_DOUBLE_EQ(half.level, 0.5);
    EXPECT_FALSE(half.ends);
    const RampCommand atEnd = EngineRampCommand(ap, 10.0);
    EXPECT_DOUBLE_EQ(atEnd.level, 1.0);
    // The end is strict: at exactly 10 s the level is already 1.0 but the ramp still counts as
    // running, and only a later time reports that it ends.
    EXPECT_FALSE(atEnd.ends);
    const RampCommand past = EngineRampCommand(ap, 10.02);
    EXPECT_DOUBLE_EQ(past.level, 1.0);
    EXPECT_TRUE(past.ends);
}

TEST(EngineRamp, ShortRampReachesItsEndLevel) {
    // At 20 frames per second the last frame at or before 1 s is at 95 %;
    // the first frame past it sets the end level.
    const AutopilotRecord ap = Ramp(0, 100, 1);
    EXPECT_NEAR(EngineRampCommand(ap, 0.95).level, 0.95, 1e-12);
    const RampCommand past = EngineRampCommand(ap, 1.0000001);
    EXPECT_DOUBLE_EQ(past.level, 1.0);
    EXPECT_TRUE(past.ends);
}

TEST(EngineRamp, ZeroDurationGivesTheEndLevelAtOnce) {
    // Elapsed time equals the duration here too, yet the ramp must end at once. Interpolating
    // would divide 0 by 0, so a zero duration needs its own answer.
    const RampCommand now = EngineRampCommand(Ramp(20, 80, 0), 0.0);
    EXPECT_DOUBLE_EQ(now.level, 0.8);
    EXPECT_TRUE(now.ends);
    EXPECT_DOUBLE_EQ(EngineRampCommand(Ramp(100, 60, 4), 2.0).level, 0.8);  // down
}

TEST(PitchProgramme, KeepsItsRateBeyondItsDuration) {
    AutopilotRecord ap;
    ap.pitchFrom = 80;
    ap.pitchTo = 40;
    ap.pitchDuration = 100;
    // 80 + (40 - 80) * 50 / 100 = 60. At 150 s the same line gives 20, past the end value of 40,
    // because the fraction is not clamped at 1.
    EXPECT_NEAR(ProgrammedPitch(ap, 50.0), 60.0 * Degree, 1e-12);
    EXPECT_NEAR(ProgrammedPitch(ap, 150.0), 20.0 * Degree, 1e-12);
    ap.pitchDuration = 0;
    EXPECT_NEAR(ProgrammedPitch(ap, 0.0), 40.0 * Degree, 1e-12);
    EXPECT_NEAR(ProgrammedPitch(ap, 30.0), 40.0 * Degree, 1e-12);
}

struct CutoffCase {
    const char* name;
    double semiMajorAxis;  // m
    double eccentricity;
    double target;  // X of "target", km
    bool reached;
};

class Cutoff : public testing::TestWithParam<CutoffCase> {};

TEST_P(Cutoff, ComparesTheApoapsisWithTheTarget) {
    const CutoffCase& c = GetParam();
    ELEMENTS elements{};
    elements.a = c.semiMajorAxis;
    elements.e = c.eccentricity;
    // A target of 0 or below selects the default of 35736 km. Orbits with e of 1 or more must cut
    // without the comparison: a = -7000 km and e = 1.2 would give -21778 km, which never reaches a
    // target.
    EXPECT_EQ(CutoffReached(elements, c.target), c.reached);
}

// Apoapsis altitudes above a sphere of 6378 km: a (1 + e) / 1000 - 6378.
INSTANTIATE_TEST_SUITE_P(Cases, Cutoff,
                         testing::Values(CutoffCase{"DefaultReached", 42114000, 0, 0, true},      // 35736 km
                                         CutoffCase{"DefaultNotReached", 42113900, 0, 0, false},  // 35735.9 km
                                         CutoffCase{"EccentricReached", 28076000, 0.5, 0, true},  // 35736 km
                                         CutoffCase{"NegativeTargetKeepsDefault", 42113900, 0, -5, false},
                                         CutoffCase{"TargetReached", 6578000, 0.01, 200, true},     // 265.78 km
                                         CutoffCase{"TargetNotReached", 6477900, 0.0, 100, false},  // 99.9 km
                                         CutoffCase{"TargetExactlyReached", 6478000, 0.0, 100, true},
                                         CutoffCase{"EscapeAlwaysCuts", -7000000, 1.2, 0, true},
                                         CutoffCase{"ParabolaAlwaysCuts", 7000000, 1.0 + 1e-9, 0, true},
                                         CutoffCase{"SuborbitalNotReached", 3500000, 0.8, 300, false}),
                         [](const testing::TestParamInfo<CutoffCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(GuidanceClock, FirstEntryIsDueAtOnce) {
    GuidanceProgram program;
    program.entries.resize(2);
    program.entries[0].time = 5;
    program.entries[1].time = 20;
    AutopilotRecord ap;
    // Programmes left over from an earlier run; starting the clock has to clear them.
    ap.programmes = GuidanceRoll | GuidanceEngine;
    StartGuidanceClock(ap, program, 100.0);
    EXPECT_DOUBLE_EQ(100.0 - ap.clockOrigin, 5.0);   // guidance time of the first entry
    EXPECT_DOUBLE_EQ(115.0 - ap.clockOrigin, 20.0);  // the second falls due 15 s later
    EXPECT_EQ(ap.programmes, 0);
}

}  // namespace

}  // namespace multistage
