// The README's demo scenario saved during its ascent and loaded again: with
// no key pressed it flies on to the orbit and the separations of the flight
// that was never saved.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FlightTestHost.h"
#include "Orbit.h"
#include "OrbiterKeys.h"
#include "flight/LauncherFlight.h"
#include "test_support/ReplaceLine.h"

namespace multistage {

namespace {

using flight_test::LauncherFlight;
using flight_test::TestHost;

constexpr double Frame = 0.02;  // s, as the README's command flies
constexpr double End = 600.0;   // s

struct ScheduledKey {
    double time;  // s
    int scanCode;
};

struct Release {
    std::string vessel;
    double time;  // s of the flight that was never saved
};

struct Outcome {
    std::vector<Release> releases;
    std::vector<double> liftoffs;  // s
    bool satelliteFlies = false;
    sim::physics::Apsides satellite;  // DemoSat's at the end
};

// The flight's releases and lift-offs after simulation time from, on the
// clock of the flight that was never saved (the resumed one starts its own
// at 0, at offset of that flight).
Outcome OutcomeOf(LauncherFlight& flight, double from, double offset) {
    Outcome outcome;
    for (const sim::Event& e : flight.world().events) {
        const double time = e.time + offset;
        if (time < from) continue;
        if (e.kind == sim::EventKind::Created && !e.creator.empty()) outcome.releases.push_back({e.vessel, time});
        if (e.kind == sim::EventKind::Liftoff && e.vessel == "DemoLauncher") outcome.liftoffs.push_back(time);
    }
    if (sim::Vessel* satellite = flight.Find("DemoSat")) {
        outcome.satelliteFlies = true;
        outcome.satellite = sim::physics::ApsidesOf(*satellite);
    }
    return outcome;
}

struct ResumeCase {
    const char* name;
    std::vector<ScheduledKey> keys;
    double saveTime;  // s
    // What the autopilot and the staging sequence are doing at the save, so
    // that each case stands for the state it names.
    int programmes;  // the active-programme word
    Configuration configuration;
    SequencerState sequencerState;  // in flight
};

const ResumeCase ResumeCases[] = {
    {"EngineRampOnThePad",
     {{1.0, OAPI_KEY_P}},
     2.5,
     GuidanceEngine,
     Configuration::OnPad,
     SequencerState::InterstagePending},
    {"RollPitchOver", {{1.0, OAPI_KEY_P}}, 8.0, GuidanceRoll, Configuration::InFlight, SequencerState::Burning},
    {"RollSteering", {{1.0, OAPI_KEY_P}}, 10.0, GuidanceRoll, Configuration::InFlight, SequencerState::Burning},
    {"RollWaitingForTheRotationToStop",
     {{1.0, OAPI_KEY_P}},
     11.0,
     GuidanceRoll,
     Configuration::InFlight,
     SequencerState::Burning},
    {"PitchProgramme", {{1.0, OAPI_KEY_P}}, 30.0, GuidancePitch, Configuration::InFlight, SequencerState::Burning},
    {"At60s", {{1.0, OAPI_KEY_P}}, 60.0, GuidancePitch, Configuration::InFlight, SequencerState::Burning},
    {"At150s",
     {{1.0, OAPI_KEY_P}},
     150.0,
     GuidancePitch | GuidanceTarget,
     Configuration::InFlight,
     SequencerState::Burning},
    {"InterstagePending",
     {{1.0, OAPI_KEY_P}},
     235.0,
     GuidancePitch | GuidanceTarget,
     Configuration::InFlight,
     SequencerState::InterstagePending},
    {"At300s",
     {{1.0, OAPI_KEY_P}},
     300.0,
     GuidancePitch | GuidanceTarget,
     Configuration::InFlight,
     SequencerState::LastStage},
    {"At500s",
     {{1.0, OAPI_KEY_P}},
     500.0,
     GuidancePitch | GuidanceTarget,
     Configuration::InFlight,
     SequencerState::LastStage},
    // F on the pad marks the fairing gone; its pieces leave at lift-off.
    {"FairingRequestPending",
     {{0.5, OAPI_KEY_F}, {1.0, OAPI_KEY_P}},
     2.0,
     GuidanceEngine,
     Configuration::OnPad,
     SequencerState::InterstagePending},
};

class DemoResume : public testing::TestWithParam<ResumeCase> {
protected:
    void SetUp() override { host.CopyExamples(); }

    std::string Scenario() const { return host.Path("Scenarios/DemoPadTower.scn"); }

    TestHost host;
    const flight_test::WorkingDirectory inHost{host.root()};  // for the telemetry file
};

TEST_P(DemoResume, FliesOnToTheSameOrbitAndSeparations) {
    const ResumeCase& c = GetParam();
    Outcome straight;
    {
        LauncherFlight flight(host, Scenario());
        ASSERT_TRUE(flight.loaded());
        for (const ScheduledKey& key : c.keys) flight.Key(key.time, key.scanCode);
        flight.RunUntil(End, Frame);
        straight = OutcomeOf(flight, c.saveTime, 0.0);
    }
    {
        LauncherFlight flight(host, Scenario());
        for (const ScheduledKey& key : c.keys) flight.Key(key.time, key.scanCode);
        flight.RunUntil(c.saveTime, Frame);
        const MultistageVessel& launcher = flight.Launcher("DemoLauncher");
        EXPECT_EQ(launcher.autopilot.programmes, c.programmes);
        EXPECT_EQ(launcher.stack.configuration(), c.configuration);
        if (c.configuration != Configuration::OnPad) {
            EXPECT_EQ(launcher.stack.sequencer(), c.sequencerState);
        }
        host.Write("Scenarios/Saved.scn", flight.simulation().ScenarioText());
    }
    LauncherFlight resumed(host, host.Path("Scenarios/Saved.scn"));
    ASSERT_TRUE(resumed.loaded());
    EXPECT_EQ(resumed.Launcher("DemoLauncher").stack.autopilot(), AutopilotState::Engaged);
    resumed.RunUntil(End - c.saveTime, Frame);
    const Outcome outcome = OutcomeOf(resumed, c.saveTime, c.saveTime);

    ASSERT_EQ(outcome.releases.size(), straight.releases.size());
    for (std::size_t i = 0; i < straight.releases.size(); ++i) {
        EXPECT_EQ(outcome.releases[i].vessel, straight.releases[i].vessel);
        EXPECT_NEAR(outcome.releases[i].time, straight.releases[i].time, Frame + 1e-6) << straight.releases[i].vessel;
    }
    ASSERT_EQ(outcome.liftoffs.size(), straight.liftoffs.size());
    for (std::size_t i = 0; i < straight.liftoffs.size(); ++i) {
        EXPECT_NEAR(outcome.liftoffs[i], straight.liftoffs[i], Frame + 1e-6);
    }
    ASSERT_TRUE(straight.satelliteFlies);
    ASSERT_TRUE(outcome.satelliteFlies);
    EXPECT_TRUE(outcome.satellite.bound);
    EXPECT_NEAR(outcome.satellite.periapsisAltitude, straight.satellite.periapsisAltitude, 5e3);
    EXPECT_NEAR(outcome.satellite.apoapsisAltitude, straight.satellite.apoapsisAltitude, 5e3);
}

INSTANTIATE_TEST_SUITE_P(Saves, DemoResume, testing::ValuesIn(ResumeCases),
                         [](const testing::TestParamInfo<ResumeCase>& testCase) { return testCase.param.name; });

using test_support::ReplaceLine;

struct ByHandCase {
    const char* name;
    std::vector<ScheduledKey> keys;  // before the save at 60 s
    std::function<void(const TestHost& host, std::string& saved)> spoil;
    AutopilotState autopilotState;  // after the load
    AutopilotState afterP;          // after P pressed on the loaded scenario
};

const char* const DemoGuidance = "Config/Multistage/DemoGuidance.txt";

const ByHandCase ByHandCases[] = {
    {"GuidanceChanged",
     {{1.0, OAPI_KEY_P}},
     [](const TestHost& host, std::string&) {
         host.Write(DemoGuidance, ReplaceLine(host.Read(DemoGuidance), "20=pitch", "20=pitch(85,41,100)"));
     },
     AutopilotState::NotEngaged,
     AutopilotState::Engaged},
    {"GuidanceVanished",
     {{1.0, OAPI_KEY_P}},
     [](const TestHost& host, std::string&) { std::filesystem::remove(host.Path(DemoGuidance)); },
     AutopilotState::NotEngaged,
     AutopilotState::NotEngaged},
    {"EntriesPastTheEnd",
     {{1.0, OAPI_KEY_P}},
     [](const TestHost&, std::string& saved) { saved = ReplaceLine(saved, "GUIDANCE_DONE", "GUIDANCE_DONE 10"); },
     AutopilotState::NotEngaged,
     AutopilotState::Engaged},
    {"SwitchedOffStaysOff",
     {{1.0, OAPI_KEY_P}, {30.0, OAPI_KEY_P}},
     [](const TestHost&, std::string&) {},
     AutopilotState::SwitchedOff,
     AutopilotState::SwitchedOff},
};

class DemoResumeByHand : public testing::TestWithParam<ByHandCase> {};

// The launcher says nothing (padsim does) and flies on: the staging clocks
// come back, the autopilot does not, and P then engages the guidance file
// afresh as after a load without the ascent lines.
TEST_P(DemoResumeByHand, FliesOnWithoutTheAutopilot) {
    const ByHandCase& c = GetParam();
    TestHost host;
    host.CopyExamples();
    const flight_test::WorkingDirectory inHost(host.root());
    {
        LauncherFlight flight(host, host.Path("Scenarios/DemoPadTower.scn"));
        for (const ScheduledKey& key : c.keys) flight.Key(key.time, key.scanCode);
        flight.RunUntil(60.0, Frame);
        std::string saved = flight.simulation().ScenarioText();
        c.spoil(host, saved);
        host.Write("Scenarios/Saved.scn", saved);
    }
    LauncherFlight resumed(host, host.Path("Scenarios/Saved.scn"));
    ASSERT_TRUE(resumed.loaded());
    MultistageVessel& launcher = resumed.Launcher("DemoLauncher");
    EXPECT_EQ(launcher.stack.autopilot(), c.autopilotState);
    EXPECT_FALSE(launcher.guidance.HasNext());
    EXPECT_EQ(launcher.autopilot.programmes, 0);
    EXPECT_NEAR(-launcher.launchTime, 60.0 - 3.88, Frame);  // it lifted off 3.88 s into the scenario
    resumed.Key(1.0, OAPI_KEY_P);
    resumed.RunUntil(5.0, Frame);
    EXPECT_EQ(launcher.stack.autopilot(), c.afterP);
    // The host names a guidance file that is gone, once, as the module asks for it.
    if (!std::filesystem::exists(host.Path(DemoGuidance))) {
        resumed.ExpectWarning("DemoLauncher: file 'Config\\Multistage\\DemoGuidance.txt' not found");
    }
}

INSTANTIATE_TEST_SUITE_P(Spoiled, DemoResumeByHand, testing::ValuesIn(ByHandCases),
                         [](const testing::TestParamInfo<ByHandCase>& testCase) { return testCase.param.name; });

}  // namespace

}  // namespace multistage
