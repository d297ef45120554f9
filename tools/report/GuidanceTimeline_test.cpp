// The report's guidance timeline: when each entry runs and the pitch the
// guidance commands, asked at any time of the flight.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "report/GuidanceTimeline.h"

namespace padsim::report {
namespace {

// The guidance file writes angles in degrees and CommandedPitch answers in radians, so expected
// pitches are scaled by this.
constexpr double radiansPerDegree = 0.017453292519943295769;

TEST(GuidanceTimeline, EntriesRunWhenDueAndOneWrittenEarlyRunsWithTheOneBefore) {
    // Engaged at 100 s: the guidance clock starts at the first entry's time.
    GuidanceTimeline timeline("10=roll(5,1.53,90,80,-1)\n30=pitch(80,40,100)\n20=aoa(2)\n40=target(300)\n");
    // Guidance time 10 now falls on 100 s, so an entry's own time plus 90 gives its run time: 30
    // gives 120 and 40 gives 130. The aoa entry alone would give 110, but file order holds it back
    // to 120.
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
    // NaN equals nothing, itself included, so the loop below tests for it with isnan instead of
    // comparing.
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
    // The target entry runs at 130 s: a second earlier it is not armed, and at that very moment it
    // is.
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
    // The second entry ran at 60 s, so 110 s is halfway through its 100 s. The first programme
    // would only just be reaching 40 degrees, so a pitch strictly below 40 shows that the second
    // has taken over. Bounds are enough here, whatever the curve between them.
    const double halfWay = timeline.CommandedPitch(110);
    EXPECT_LT(halfWay, 40 * radiansPerDegree);
    EXPECT_GT(halfWay, 20 * radiansPerDegree);
    timeline.CutOff(120);
    EXPECT_TRUE(std::isnan(timeline.CommandedPitch(121)));
}

// A flight asks in time order; a plot or a test may ask back in time. The
// answers must not depend on the order of the questions.
TEST(GuidanceTimeline, AnswersAreTheSameAskedForwardBackwardAndOutOfOrder) {
    // Two pairs of entries share a due time (5 and 40), so the answers are also checked where
    // several entries run at once.
    const std::string text =
        "0=engine(0,100,3)\n5=pitch(85,60,20)\n5=pitch(60,50,5)\n30=roll(5,1.5,90,45,-1)\n"
        "40=target(250)\n40=pitch(45,30,50)\n60=aoa(0)\n";
    std::vector<double> times;
    for (double t = 0; t <= 80; t += 0.5) times.push_back(t);
    // Each order gets a fresh timeline, so no cursor position carries over from the order before.
    // Answers are stored by time, not by turn, which lets them be compared index by index.
    auto ask = [&](const std::vector<double>& order) {
        GuidanceTimeline timeline(text);
        timeline.PilotPressedP(2);
        std::vector<std::pair<double, double>> answers(times.size());
        for (double t : order) {
            double target = -1;
            const bool armed = timeline.CutOffArmed(t, target);
            // Times are multiples of 0.5, so 10 s goes to index 20; the added half guards the
            // truncation.
            const std::size_t i = static_cast<std::size_t>(t / 0.5 + 0.5);
            answers[i] = {timeline.CommandedPitch(t), armed ? target : -1};
        }
        return answers;
    };
    const auto forward = ask(times);
    std::vector<double> backward(times.rbegin(), times.rend());
    std::vector<double> mixed;
    // 37 shares no factor with the 161 times, so the stride visits each one exactly once.
    for (std::size_t i = 0; i < times.size(); ++i) mixed.push_back(times[(i * 37) % times.size()]);
    for (const auto& [name, order] : {std::pair{"backward", backward}, std::pair{"out of order", mixed}}) {
        const auto answers = ask(order);
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Equality is exact, without tolerance, and two NaN pitches count as the same answer.
            const bool same = answers[i].second == forward[i].second &&
                              (answers[i].first == forward[i].first ||
                               (std::isnan(answers[i].first) && std::isnan(forward[i].first)));
            EXPECT_TRUE(same) << name << " at " << times[i] << " s: pitch " << answers[i].first << " against "
                              << forward[i].first;
        }
    }
    // Without these two checks, a timeline that never commanded or armed anything would agree with
    // itself in any order.
    EXPECT_FALSE(std::isnan(forward[20].first)) << "a pitch is commanded at 10 s";
    EXPECT_EQ(forward[100].second, 250) << "the target armed at 50 s";
}

}  // namespace
}  // namespace padsim::report
