// The summary card's values: the loads against the flight's own samples,
// the outcome from the final elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "padsim/Simulation.h"
#include "report/FlightRecorder.h"
#include "report/FlightSummary.h"
#include "test_support/CheckedSimulation.h"

namespace padsim::report {
namespace {

// Finds each peak a second way, by searching the recorder's samples of a 260 s flight. This works
// because the sampling period equals the frame length of 0.02 s; with a coarser period a peak
// between two samples would be in the loads but not in the samples.
TEST(FlightLoads, AgreeWithTheSampledFlight) {
    test_support::CheckedSimulation simulation;
    std::string error;
    ASSERT_TRUE(simulation.LoadScenario(PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", PADSIM_EXAMPLES_DIR, error))
        << error;
    simulation.ScheduleKey({1.0, OAPI_KEY_P, {}, "P"});
    // Samples every frame, all kept: the per-frame maxima must be the
    // samples' maxima.
    FlightRecorder recorder(simulation.world(), 0.02, 260, 16384);
    // 13000 frames stay under the limit of 16384 samples passed above, so thinning never starts.
    for (int frame = 0; frame < 13000; ++frame) {
        simulation.RunFrame(0.02);
        recorder.AfterFrame(simulation.world());
    }
    const auto& samples = recorder.samples();
    // Leaves room for up to 999 frames without a sample. It is an ASSERT because max_element on an
    // empty list returns the end iterator, which the checks below would dereference.
    ASSERT_GT(samples.size(), 12000u);
    const auto maxQ = std::max_element(samples.begin(), samples.end(), [](const auto& a, const auto& b) {
        return a.dynamicPressure < b.dynamicPressure;
    });
    const auto maxAcceleration = std::max_element(
        samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.acceleration < b.acceleration; });
    const FlightLoads& loads = recorder.loads();
    EXPECT_DOUBLE_EQ(loads.maxDynamicPressure, maxQ->dynamicPressure);
    EXPECT_DOUBLE_EQ(loads.maxDynamicPressureTime, maxQ->time);
    EXPECT_DOUBLE_EQ(loads.maxDynamicPressureAltitude, maxQ->altitude);
    EXPECT_DOUBLE_EQ(loads.maxAcceleration, maxAcceleration->acceleration);
    EXPECT_DOUBLE_EQ(loads.maxAccelerationTime, maxAcceleration->time);
    // Max-Q of an ascent comes in the first minutes, low in the air.
    EXPECT_GT(loads.maxDynamicPressure, 10e3);
    EXPECT_LT(loads.maxDynamicPressureAltitude, 20e3);
    // The rocket equation bounds what was spent: the thrust integrated over
    // the mass is the velocity gained against gravity and drag, and more.
    double gainedHorizontal = 0;
    for (const auto& s : samples) gainedHorizontal = std::max(gainedHorizontal, s.horizontalSpeed);
    EXPECT_GT(loads.deltaVSpent, gainedHorizontal);
    // The check's figure in vacuum is 1.37; at the pad the engines give less.
    EXPECT_GT(loads.liftoffThrustToWeight, 1.0);
    EXPECT_LT(loads.liftoffThrustToWeight, 1.37);
}

// The vessel in focus, "Sat", stands second, behind a crashed "Other". An outcome read from the
// first vessel instead of the focused one would come out as Crashed in every case built here.
nlohmann::json SnapshotWith(const nlohmann::json& state, const nlohmann::json& events = nlohmann::json::array()) {
    return {
        {"time", 600.0},
        {"focus", "Sat"},
        {"events", events},
        {"vessels", {{{"name", "Other"}, {"state", {{"status", "crashed"}}}}, {{"name", "Sat"}, {"state", state}}}}};
}

// Altitudes are in metres and the inclination is fixed at 0.5 rad. The apoapsis is passed as JSON
// rather than a double so that an open orbit, with e above 1, can hand in null.
nlohmann::json Elements(double periapsis, const nlohmann::json& apoapsis, double e) {
    return {{"periapsisAltitude", periapsis}, {"apoapsisAltitude", apoapsis}, {"e", e}, {"i", 0.5}};
}

// Each case pairs a final snapshot with the kind and time expected. The time is the snapshot's 600
// s except after a crash, where it is that of the vessel's own crash event: 42.5 s for "Sat", not
// the 12 s of "Other" listed before it.
TEST(FlightOutcome, FollowsTheFinalStateOfTheVesselInFocus) {
    struct Case {
        const char* name;
        nlohmann::json snapshot;
        OutcomeKind kind;
        double time;
    };
    // The threshold is inclusive: 100 km is an orbit, 99.9 km is not. The last snapshot has no
    // "events" key at all, so OutcomeOf must cope without one.
    const std::vector<Case> cases = {
        {"orbit", SnapshotWith({{"status", "flying"}, {"elements", Elements(250e3, 300e3, 0.004)}}), OutcomeKind::Orbit,
         600},
        {"periapsis exactly at the threshold",
         SnapshotWith({{"status", "flying"}, {"elements", Elements(100e3, 300e3, 0.01)}}), OutcomeKind::Orbit, 600},
        {"periapsis just below it", SnapshotWith({{"status", "flying"}, {"elements", Elements(99.9e3, 300e3, 0.01)}}),
         OutcomeKind::Suborbital, 600},
        {"falling back", SnapshotWith({{"status", "flying"}, {"elements", Elements(-5000e3, 200e3, 0.7)}}),
         OutcomeKind::Suborbital, 600},
        {"escape", SnapshotWith({{"status", "flying"}, {"elements", Elements(300e3, nullptr, 1.2)}}),
         OutcomeKind::Escape, 600},
        {"crashed, at the crash's time",
         SnapshotWith({{"status", "crashed"}}, {{{"kind", "crashed"}, {"vessel", "Other"}, {"time", 12.0}},
                                                {{"kind", "crashed"}, {"vessel", "Sat"}, {"time", 42.5}}}),
         OutcomeKind::Crashed, 42.5},
        {"still on the pad", SnapshotWith({{"status", "landed"}}), OutcomeKind::Landed, 600},
        {"no elements", SnapshotWith({{"status", "flying"}}), OutcomeKind::Unknown, 600},
        {"no vessel in focus",
         nlohmann::json{{"time", 600.0}, {"focus", nullptr}, {"vessels", nlohmann::json::array()}},
         OutcomeKind::Unknown, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlightOutcome outcome = OutcomeOf(c.snapshot, orbitPeriapsisAltitude);
        // EXPECT rather than ASSERT, so one failing case does not hide those after it.
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_DOUBLE_EQ(outcome.time, c.time);
    }
}

}  // namespace
}  // namespace padsim::report
