// The report's guidance timeline: when each entry runs and the pitch the
// guidance commands, asked at any time of the flight.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "report/GuidanceTimeline.h"

namespace padsim::report {
namespace {

constexpr double radiansPerDegree = 0.017453292519943295769;

TEST(GuidanceTimeline, EntriesRunWhenDueAndOneWrittenEarlyRunsWithTheOneBefore) {
    // Engaged at 100 s: the guidance clock starts at the first entry's time.
    GuidanceTimeline timeline("10=roll(5,1.53,90,80,-1)\n30=pitch(80,40,100)\n20=aoa(2)\n40=target(300)\n");
    timeline.PilotPressedP(100);
    const auto marks = timeline.Marks();
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].x, 100);
    EXPECT_EQ(marks[1].x, 120);
    EXPECT_EQ(marks[2].x, 120) << "an entry written after a later one runs with it";
    EXPECT_EQ(marks[3].x, 130);

    struct Case {
        const char* name;
        double simTime;
        double pitch;  // rad, NaN for none
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"before P", 99, none},
        {"the roll programme's pitch", 110, 80 * radiansPerDegree},
        {"the aoa entry after the pitch programme, at the same time", 125, none},
    };
    for (const Case& c : cases) {
        const double pitch = timeline.CommandedPitch(c.simTime);
        if (std::isnan(c.pitch)) {
            EXPECT_TRUE(std::isnan(pitch)) << c.name << ": " << pitch;
        } else {
            EXPECT_DOUBLE_EQ(pitch, c.pitch) << c.name;
        }
    }
    double target = 0;
    EXPECT_FALSE(timeline.CutOffArmed(129, target));
    ASSERT_TRUE(timeline.CutOffArmed(130, target));
    EXPECT_EQ(target, 300);
    timeline.CutOff(140);
    EXPECT_FALSE(timeline.CutOffArmed(140, target));
    timeline.PilotPressedP(150);
    EXPECT_TRUE(std::isnan(timeline.CommandedPitch(151))) << "the second P switches the guidance off";
}

TEST(GuidanceTimeline, ThePitchProgrammeRunsFromItsEntryAndTheCutOffEndsIt) {
    GuidanceTimeline timeline("0=pitch(80,40,100)\n50=pitch(40,20,100)\n");
    timeline.PilotPressedP(10);
    EXPECT_NEAR(timeline.CommandedPitch(10), 80 * radiansPerDegree, 1e-12);
    const double halfWay = timeline.CommandedPitch(110);
    EXPECT_LT(halfWay, 40 * radiansPerDegree);
    EXPECT_GT(halfWay, 20 * radiansPerDegree);
    timeline.CutOff(120);
    EXPECT_TRUE(std::isnan(timeline.CommandedPitch(121)));
}

}  // namespace
}  // namespace padsim::report
