// The vent and the floodlights as the loaded module drives them.

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CallTrace.h"
#include "OrbiterKeys.h"
#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

constexpr int VentThruster = 0, LightThruster = 1;

class TowerEffects : public TowerWorld {
protected:
    // The tower's host calls over some frames, counted by name.
    std::map<std::string, int> CallsOver(int frames) {
        std::ostringstream trace;
        sim::SetTraceOutput(&trace);
        Frames(frames, 0.02);
        sim::SetTraceOutput(nullptr);
        std::map<std::string, int> calls;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json call = nlohmann::json::parse(line);
            if (call["vessel"] == "Tower") ++calls[call["call"].get<std::string>()];
        }
        return calls;
    }
};

TEST_F(TowerEffects, VentRunsWhileTheVizGroupIsEngagedAndTheFocusVesselIsLow) {
    Load(Scenario(TowerShip() + LandedProbe() + OrbitingProbe("Far")));
    Frames(1, 0.02);
    EXPECT_EQ(ThrusterLevel(VentThruster), 0.3);

    sim_.ScheduleFocus({sim_.world().simTime, "Far"});
    Frames(1, 0.02);
    EXPECT_EQ(ThrusterLevel(VentThruster), 0.0) << "the far vessel is the one that counts";

    sim_.ScheduleFocus({sim_.world().simTime, "Probe"});
    Frames(1, 0.02);
    EXPECT_EQ(ThrusterLevel(VentThruster), 0.3);

    sim_.ScheduleFocus({sim_.world().simTime, "Tower"});
    PressKey(OAPI_KEY_O);
    Frames(1, 0.02);
    EXPECT_EQ(ThrusterLevel(VentThruster), 0.0) << "stops in the frame the group leaves Engaged";
    ExpectNoWarnings();
}

TEST_F(TowerEffects, ALevelThatStaysIsNotSentAgainAndWithdrawnArmsStopWatchingTheFocus) {
    Load(Scenario(TowerShip() + LandedProbe()));
    GiveProbeAMainEngine();
    Frames(1, 0.02);
    ASSERT_EQ(ThrusterLevel(VentThruster), 0.3);
    std::map<std::string, int> calls = CallsOver(10);
    EXPECT_EQ(calls.count("SetThrusterLevel"), 0u) << "the vent and the lights hold their levels";
    EXPECT_EQ(calls["oapiGetFocusEngineStatus"], 10) << "engaged arms watch the focus vessel's engine";
    EXPECT_EQ(calls["oapiGetFocusAltitude"], 10) << "an engaged Viz1 runs the vent by the focus altitude";

    SetProbeMainEngine(1.0);
    calls = CallsOver(60);  // the Viz arms need 1 s, the Mach arms a quarter
    EXPECT_EQ(calls["SetThrusterLevel"], 1) << "the vent stops once";
    EXPECT_EQ(ThrusterLevel(VentThruster), 0.0);
    calls = CallsOver(10);
    EXPECT_EQ(calls, (std::map<std::string, int>{{"Global2Local", 10}}))
        << "withdrawn arms at rest leave only the Sun to watch";
    ExpectNoWarnings();
}

TEST_F(TowerEffects, VentStaysOffWhenTheFocusVesselIsInOrbit) {
    Load(Scenario(TowerShip() + OrbitingProbe()));
    Frames(2, 0.02);
    EXPECT_EQ(ThrusterLevel(VentThruster), 0.0);
}

TEST_F(TowerEffects, VentStaysOffWhileViz1IsNotEngaged) {
    Load(Scenario(TowerShip("  Viz1_STATUS 0\n  Viz1_PROC 0\n") + LandedProbe()));
    Frames(2, 0.02);
    EXPECT_EQ(ThrusterLevel(VentThruster), 0.0);
}

// On the equator at MJD 51544.5 (noon at Greenwich) the Sun stands over
// longitude 0 give or take a degree, so within the next two hours a tower at
// 85 E sees its terminator pass one way and a tower at 95 W the other way.
// Which way depends on how the host stands the tower on its touchdown
// points; the lights must follow the Sun's side of the tower's own x-z plane.
struct Terminator {
    std::string name;
    double longitude;
    std::string thrusterLevels;  // the tower's THLEVEL line, if any
    double startLevel;
};

void PrintTo(const Terminator& c, std::ostream* out) { *out << c.name; }

class TowerLights : public TowerWorld, public testing::WithParamInterface<Terminator> {
protected:
    // The y component of the Sun's place (the global origin) in the tower's
    // frame, as the module works it out.
    double SunY() {
        VECTOR3 local{};
        Tower().object->Global2Local(VECTOR3{0, 0, 0}, local);
        return local.y;
    }
};

TEST_P(TowerLights, FollowTheSunAcrossTheTowersHorizon) {
    const Terminator& c = GetParam();
    Load(Scenario(TowerShip(c.thrusterLevels, c.longitude, 0.0) + LandedProbe(c.longitude + 0.001, 0.0)));
    ASSERT_EQ(ThrusterLevel(LightThruster), c.startLevel);
    const double firstSunY = SunY();
    double previous = c.startLevel;
    int switches = 0;
    for (int frame = 0; frame < 120; ++frame) {
        sim_.RunFrame(60.0);
        const double y = SunY();
        const double expected = y < 0 ? 1.0 : (y > 0 ? 0.0 : previous);
        ASSERT_EQ(ThrusterLevel(LightThruster), expected) << "frame " << frame << " sun y " << y;
        if (frame > 0 && expected != previous) ++switches;
        previous = expected;
    }
    ASSERT_LT(firstSunY * SunY(), 0.0) << "the run is meant to cross the terminator";
    EXPECT_EQ(switches, 1);
    ExpectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Terminators, TowerLights,
                         testing::Values(Terminator{"EastOfNoonFromOff", 85.0, "", 0.0},
                                         Terminator{"WestOfNoonFromOn", -95.0, "  THLEVEL 1:1\n", 1.0},
                                         Terminator{"EastOfNoonFromDim", 85.0, "  THLEVEL 1:0.4\n", 0.4},
                                         Terminator{"WestOfNoonFromDim", -95.0, "  THLEVEL 1:0.4\n", 0.4}),
                         [](const testing::TestParamInfo<Terminator>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace talvane_test
