#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Angles.h"
#include "CallTrace.h"
#include "FlightTestHost.h"
#include "OrbiterKeys.h"
#include "api/Handles.h"
#include "flight/AttitudeController.h"
#include "flight/Autopilot.h"

namespace multistage {

namespace {

using flight_test::LauncherFlight;
using flight_test::StageSection;
using flight_test::TestHost;

constexpr double Degree = config_text::DegreesToRadians;

class AutopilotFlight : public testing::Test {
protected:
    AutopilotFlight() { host.Write("Config/Multistage/Test.ini", StageSection(1, 2000)); }
    double MainLevel(LauncherFlight& flight) { return flight.Launcher().GetEngineLevel(ENGINE_MAIN); }
    TestHost host;
};

TEST_F(AutopilotFlight, EngineRampEndsAtItsEndLevelAndLetsGo) {
    host.Write("Config/Multistage/Guidance.txt", "0=engine(0,100,10)\n60=jettison()\n");
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    flight.Key(1.0, OAPI_KEY_P);  // released, and the ramp started, at 1.25 s
    flight.RunUntil(6.5, 0.25);
    EXPECT_DOUBLE_EQ(MainLevel(flight), 0.5);
    flight.RunUntil(11.5, 0.25);
    EXPECT_DOUBLE_EQ(MainLevel(flight), 1.0);
    EXPECT_NE(flight.Launcher().autopilot.programmes & GuidanceEngine, 0);
    flight.RunFrame(0.25);  // first frame past the ramp
    EXPECT_DOUBLE_EQ(MainLevel(flight), 1.0);
    EXPECT_EQ(flight.Launcher().autopilot.programmes & GuidanceEngine, 0);
    // Nothing more is set: the pilot's throttle stands.
    flight.Throttle(12.0, 0.7);
    flight.RunUntil(13.0, 0.25);
    EXPECT_DOUBLE_EQ(MainLevel(flight), 0.7);
}

TEST_F(AutopilotFlight, FrameOfTheLastEntryCommandsNothing) {
    host.Write("Config/Multistage/Guidance.txt", "0=engine(20,100,10)\n0=aoa(0)\n");
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    flight.Key(1.0, OAPI_KEY_P);
    flight.RunUntil(1.5, 0.25);
    EXPECT_DOUBLE_EQ(MainLevel(flight), 0.2);  // the ramp's first frame
    flight.RunFrame(0.25);                     // the last entry runs
    EXPECT_DOUBLE_EQ(MainLevel(flight), 0.2);
    EXPECT_TRUE(flight.Launcher().guidance.entries.empty());
    flight.RunFrame(0.25);  // the programmes go on
    EXPECT_DOUBLE_EQ(MainLevel(flight), 0.24);
}

TEST_F(AutopilotFlight, TwoLaunchersFlyTheirOwnGuidance) {
    host.Write("Config/Multistage/Guidance.txt", "0=engine(0,100,10)\n60=jettison()\n");
    host.Write("Config/Multistage/Slow.txt", "0=engine(0,50,10)\n60=jettison()\n");
    host.Write("Scenarios/Two.scn",
               "BEGIN_FOCUS\n  Ship A\nEND_FOCUS\nBEGIN_SHIPS\n"
               "A:Multistage\n  STATUS Landed Earth\n  POS -52.77 5.24\n  HEADING 90\n"
               "  CONFIG_FILE Config\\Multistage\\Test.ini\n  GUIDANCE_FILE Config\\Multistage\\Guidance.txt\nEND\n"
               "B:Multistage\n  STATUS Landed Earth\n  POS -52.70 5.24\n  HEADING 90\n"
               "  CONFIG_FILE Config\\Multistage\\Test.ini\n  GUIDANCE_FILE Config\\Multistage\\Slow.txt\nEND\n"
               "END_SHIPS\n");
    LauncherFlight flight(host, host.Path("Scenarios/Two.scn"));
    ASSERT_TRUE(flight.loaded());
    flight.Key(1.0, OAPI_KEY_P);  // A engages at 1.25 s
    flight.simulation().ScheduleFocus({2.0, "B"});
    flight.Key(3.0, OAPI_KEY_P);  // B engages at 3.25 s
    flight.RunUntil(6.25, 0.25);
    EXPECT_DOUBLE_EQ(flight.Launcher("A").GetEngineLevel(ENGINE_MAIN), 0.475);
    EXPECT_DOUBLE_EQ(flight.Launcher("B").GetEngineLevel(ENGINE_MAIN), 0.1375);
}

// A call of the launcher's for an attitude thruster's maximum thrust, in
// the counts below.
const char* const kAttitudeThrustAsked = "GetThrusterMax of an attitude thruster";

// The launcher's host calls the trace holds, by frame time and name, and
// empties the trace.
std::map<double, std::map<std::string, int>> LauncherCallsByFrame(std::ostringstream& trace,
                                                                  const MultistageVessel& launcher) {
    std::map<double, std::map<std::string, int>> calls;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json call = nlohmann::json::parse(line);
        if (call["vessel"] != "DemoLauncher") continue;
        std::map<std::string, int>& frame = calls[call["time"].get<double>()];
        const std::string name = call["call"].get<std::string>();
        ++frame[name];
        if (name != "GetThrusterMax") continue;
        for (THRUSTER_HANDLE thruster : launcher.attThrusters) {
            if (thruster != nullptr && call["arguments"][0] == sim::HandleNumber(thruster))
                ++frame[kAttitudeThrustAsked];
        }
    }
    trace.str("");
    return calls;
}

// The demo launcher turning to its heading: its pad faces its -y side east,
// so the pitch-over leans it toward heading 90° at once and the programme
// may end before its 5 s delay has passed.
class RollProgramme : public testing::Test {
protected:
    RollProgramme() {
        host.CopyExamples();
        Guidance("0=engine(0,100,3)\n6=roll(5,1.53,90,85,-1)\n");
    }
    // The demo launcher's guidance file, in place of the example's.
    void Guidance(const std::string& text) { host.Write("Config/Multistage/DemoGuidance.txt", text); }
    TestHost host;
};

TEST_F(RollProgramme, ConvergesAndHandsOverThroughNavigationMode1) {
    LauncherFlight flight(host, host.Path("Scenarios/DemoPad.scn"));
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher("DemoLauncher");
    const AutopilotRecord& ap = launcher.autopilot;
    flight.Key(1.0, OAPI_KEY_P);

    enum { PitchOver, Steering, StoppingRotation, Ended } phase = PitchOver;
    double done = -1, ended = -1, started = -1;
    bool navigationModeBefore = false;  // as the frame's autopilot step found it
    for (int frame = 0; frame < 200 * 50 && phase != Ended; ++frame) {
        const double t = flight.world().simTime;
        navigationModeBefore = launcher.GetNavmodeState(NAVMODE_KILLROT);
        flight.RunFrame(0.02);
        const bool running = (ap.programmes & GuidanceRoll) != 0;
        if (!running && phase == PitchOver) continue;  // before the entry
        if (started < 0) started = ap.rollStart;
        // Until the programme hands over, only the autopilot sets the
        // attitude groups: their levels are its commands. Navigation mode 1
        // fires them as it sees fit once activated, in the same frame.
        const bool commanding = !ap.rollDone && !launcher.GetNavmodeState(NAVMODE_KILLROT);
        const double yaw =
            launcher.GetThrusterGroupLevel(THGROUP_ATT_YAWLEFT) + launcher.GetThrusterGroupLevel(THGROUP_ATT_YAWRIGHT);
        const double bank = launcher.GetThrusterGroupLevel(THGROUP_ATT_BANKLEFT) +
                            launcher.GetThrusterGroupLevel(THGROUP_ATT_BANKRIGHT);
        switch (phase) {
            case PitchOver:
                if (ap.rollPhase == 0) {
                    // The frame that ran the entry, the last one, commands nothing.
                    if (t == started) break;
                    ASSERT_EQ(launcher.GetThrusterGroupLevel(THGROUP_ATT_PITCHDOWN), 1.0) << t;
                    ASSERT_EQ(launcher.GetThrusterGroupLevel(THGROUP_ATT_PITCHUP), 0.0) << t;
                } else {
                    EXPECT_LT(ap.prevPitch, 1.53);
                    phase = Steering;
                }
                break;
            case Steering:
                // Heading and bank wait for the delay; pitch is steered at once.
                if (commanding && t - started <= 5.0) {
                    ASSERT_EQ(yaw + bank, 0.0) << t;
                }
                if (ap.rollDone) {
                    done = t;
                    EXPECT_LT(std::fabs(ap.prevHeading - 90 * Degree), 0.3 * Degree);
                    EXPECT_LT(std::fabs(ap.prevPitch - 85 * Degree), 0.3 * Degree);
                    EXPECT_LT(std::fabs(ap.prevBank), 0.1 * Degree);
                    phase = StoppingRotation;
                }
                break;
            case StoppingRotation:
                // The programme ends once the host reports the mode done.
                if (!running) {
                    EXPECT_FALSE(navigationModeBefore);
                    ended = t;
                    phase = Ended;
                } else {
                    ASSERT_TRUE(navigationModeBefore) << t;
                }
                break;
            case Ended: break;
        }
    }
    ASSERT_EQ(phase, Ended) << "roll programme still running";
    EXPECT_GT(ended, done);
    EXPECT_LT(ended - started, 120.0);
    VECTOR3 w{};
    launcher.GetAngularVel(w);
    EXPECT_LT(std::sqrt(dotp(w, w)), 0.001);
}

// The autopilot samples only what a programme may use soon, yet a steering
// programme must always see the rates of two consecutive frames, from its
// first frame on: two entries that steer nothing stand before the roll
// programme here, so its first sample falls in the frame before it starts.
// Without a delay the roll programme steers all three axes once the
// pitch-over is done.
TEST_F(RollProgramme, SteersWithTheRatesOfConsecutiveFramesAndAsksOnlyWhatItUses) {
    Guidance("0=engine(0,100,3)\n6=coast()\n6=coast()\n6=roll(0,1.53,90,85,-1)\n150=pitch(85,80,20)\n");
    LauncherFlight flight(host, host.Path("Scenarios/DemoPad.scn"));
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher("DemoLauncher");
    const AutopilotRecord& ap = launcher.autopilot;
    flight.Key(1.0, OAPI_KEY_P);

    struct Sample {
        double time = 0, pitch = 0, bank = 0, heading = 0;
    };
    const auto Take = [&] {
        Sample s{flight.world().simTime, launcher.GetPitch(), launcher.GetBank(), 0};
        oapiGetHeading(launcher.GetHandle(), &s.heading);
        return s;
    };
    std::ostringstream trace;
    const auto CallsByFrame = [&] { return LauncherCallsByFrame(trace, launcher); };

    Sample previous = Take();
    int rollFrames = 0, pitchFrames = 0;
    sim::SetTraceOutput(&trace);
    while (flight.world().simTime < 160.0) {
        const Sample now = Take();  // as the frame's time step finds the launcher
        flight.RunFrame(0.02);
        const double dt = now.time - previous.time;
        if (ap.programmes & GuidanceRoll) {
            ++rollFrames;
            ASSERT_EQ(ap.dt, dt) << now.time;
            ASSERT_EQ(ap.pitchRate, (now.pitch - previous.pitch) / dt) << now.time;
            ASSERT_EQ(ap.yawRate, WrapAngle(now.heading - previous.heading) / dt) << now.time;
            ASSERT_EQ(ap.rollRate, WrapAngle(now.bank - previous.bank) / dt) << now.time;
        } else if (ap.programmes & GuidancePitch) {
            ++pitchFrames;
            ASSERT_EQ(ap.pitchRate, (now.pitch - previous.pitch) / dt) << now.time;
        }
        previous = now;
    }
    EXPECT_GT(rollFrames, 0);
    EXPECT_GT(pitchFrames, 0);
    // Three axes steered in a frame ask for mass and inertia once; each
    // axis's attitude thrust is asked once, as nothing re-rated it.
    int threeAxisFrames = 0, attitudeThrustAsked = 0;
    for (auto& [time, calls] : CallsByFrame()) {
        ASSERT_LE(calls["GetPMI"], 1) << time;
        threeAxisFrames += calls["SetAttitudeRotLevel"] >= 3;
        attitudeThrustAsked += calls[kAttitudeThrustAsked];
    }
    EXPECT_GT(threeAxisFrames, 0);
    EXPECT_EQ(attitudeThrustAsked, 3);

    // The pitch programme alone: the pitch once a frame, no heading or bank.
    flight.RunUntil(161.0, 0.02);
    sim::SetTraceOutput(nullptr);
    const auto pitchOnly = CallsByFrame();
    EXPECT_EQ(pitchOnly.size(), 50u);
    for (auto [time, calls] : pitchOnly) {
        EXPECT_EQ(calls["GetPitch"], 1) << time;
        EXPECT_EQ(calls.count("GetBank") + calls.count("oapiGetHeading"), 0u) << time;
    }
}

// The attitude thrust the autopilot keeps is the host's figure: asked again
// once the stage separation has re-rated the thrusters, and only then.
TEST_F(RollProgramme, AsksForTheAttitudeThrustAgainOnlyAfterTheThrustersAreReRated) {
    Guidance("0=engine(0,100,3)\n6=roll(5,1.53,90,85,-1)\n20=pitch(85,40,100)\n120=pitch(40,15,120)\n");
    LauncherFlight flight(host, host.Path("Scenarios/DemoPad.scn"));
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher("DemoLauncher");
    flight.Key(1.0, OAPI_KEY_P);
    flight.RunUntil(200.0, 0.02);
    ASSERT_EQ(launcher.stack.currentStage(), 1);
    const double stageOneThrust = launcher.attThrustMax[0].value_or(0);

    std::ostringstream trace;
    sim::SetTraceOutput(&trace);
    double separated = -1, asked = -1;
    int asks = 0;
    while (flight.world().simTime < 250.0) {
        flight.RunFrame(0.02);
        if (separated < 0 && launcher.stack.currentStage() == 2) separated = flight.world().simTime;
    }
    sim::SetTraceOutput(nullptr);
    for (auto& [time, calls] : LauncherCallsByFrame(trace, launcher)) {
        if (calls[kAttitudeThrustAsked] == 0) continue;
        asks += calls[kAttitudeThrustAsked];
        asked = time;
    }
    ASSERT_GT(separated, 0) << "stage 1 did not separate";
    EXPECT_EQ(asks, 1) << "the pitch axis, once after the separation";
    EXPECT_GE(asked, separated);
    ASSERT_TRUE(launcher.attThrustMax[0].has_value());
    EXPECT_NE(*launcher.attThrustMax[0], stageOneThrust);
    EXPECT_EQ(*launcher.attThrustMax[0], launcher.GetThrusterMax(launcher.attThrusters[0]));
}

TEST_F(RollProgramme, SteersByItsOwnHeadingWhateverHasTheFocus) {
    std::string scenario = host.Read("Scenarios/DemoPad.scn");
    scenario.insert(scenario.find("END_SHIPS"),
                    "Watcher:Part\n  STATUS Landed Earth\n  POS -80.6 28.6\n  HEADING 0\nEND\n");
    host.Write("Scenarios/Watched.scn", scenario);
    LauncherFlight flight(host, host.Path("Scenarios/Watched.scn"));
    ASSERT_TRUE(flight.loaded());
    flight.Key(1.0, OAPI_KEY_P);
    flight.simulation().ScheduleFocus({3.0, "Watcher"});
    flight.RunUntil(150.0, 0.02);

    MultistageVessel& launcher = flight.Launcher("DemoLauncher");
    EXPECT_EQ(launcher.autopilot.programmes & GuidanceRoll, 0);
    double heading = 0;
    ASSERT_TRUE(oapiGetHeading(launcher.GetHandle(), &heading));
    EXPECT_NEAR(heading, 90 * Degree, 0.5 * Degree);
}

}  // namespace

}  // namespace multistage
