#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "FlightTestWorld.h"
#include "Horizon.h"
#include "KillRotation.h"
#include "Linear.h"

namespace sim::physics {
namespace {

using flight_world::AddLauncherAttitudeThrusters;
using flight_world::FlightTestWorld;
using flight_world::kDegree;

enum class Angle { Pitch, Heading, Bank };

double Measure(const VESSEL& q, Angle angle) {
    double heading = 0;
    switch (angle) {
        case Angle::Pitch: return q.GetPitch();
        case Angle::Bank: return q.GetBank();
        case Angle::Heading: EXPECT_TRUE(oapiGetFocusHeading(&heading)); return heading;
    }
    return 0;
}

// Launcher touchdown points: standing on its tail, z up, +y toward the
// scenario's HEADING.
const std::array<VECTOR3, 3> kLauncherPoints = {VECTOR3{0, 10, -10}, {10, 0, -10}, {-10, 0, -10}};
// Aircraft touchdown points: nose wheel, left and right main wheels.
const std::array<VECTOR3, 3> kAircraftPoints = {VECTOR3{0, -2, 6}, {-3, -2, -1}, {3, -2, -1}};

// The focus vessel, with no rotational drag and the launcher's attitude
// thrusters of `thrust` (N) each: its turns come from the thrusters alone.
Vessel& AddFocusedAttitudeVessel(FlightTestWorld& w, const std::string& name, double emptyMass, VECTOR3 pmi,
                                 double thrust) {
    Vessel& v = w.AddVessel(name, emptyMass);
    v.pmi = pmi;
    v.rotDrag = VECTOR3{0, 0, 0};
    AddLauncherAttitudeThrusters(w, v, thrust);
    w.world.focus = v.id;
    return v;
}

void FlyLevel(FlightTestWorld& w, Vessel& v) { w.Fly(v, 1.0, 0.5, 300e3, {}, {0, 30 * kDegree, 0}); }
void FlyClimbingBanked(FlightTestWorld& w, Vessel& v) {
    w.Fly(v, 1.0, 0.5, 300e3, {}, {30 * kDegree, 200 * kDegree, 20 * kDegree});
}
void FlyPitchedOver(FlightTestWorld& w, Vessel& v) { w.Fly(v, 1.0, 0.5, 300e3, {}, {80 * kDegree, 90 * kDegree, 0}); }

// The demo pad's launcher: standing at 28.5° N with HEADING 270, lifted off
// on its main engine, pitched down to 80° and its rotation stopped. Its
// pitch-over leans it east, so it reports heading 90°, bank 0.
void PitchOverFromThePad(FlightTestWorld& w, Vessel& v) {
    v.touchdownPoints = kLauncherPoints;
    const std::uint64_t tank = w.AddTank(v, 1000);
    w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, 1.5 * 2100 * 9.81, 1e6, tank).level = 1;
    PlaceLanded(w.world, v, -80.6 * kDegree, 28.5 * kDegree, 270 * kDegree);
    w.Run(2.0);
    ASSERT_EQ(v.state.status, FlightStatus::Flying);
    VESSEL q = w.Query(v);
    q.SetAttitudeRotLevel(AXIS_PITCH, -1);
    w.RunUntil(30, 0.02, [&] { return q.GetPitch() < 80 * kDegree; });
    q.SetAttitudeRotLevel(AXIS_PITCH, 0);
    ASSERT_TRUE(q.ActivateNavmode(NAVMODE_KILLROT));
    w.RunUntil(30, 0.02, [&] { return !q.GetNavmodeState(NAVMODE_KILLROT); });
    ASSERT_FALSE(q.GetNavmodeState(NAVMODE_KILLROT));
    double heading = 0;
    ASSERT_TRUE(oapiGetFocusHeading(&heading));
    EXPECT_NEAR(heading, 90 * kDegree, 0.5 * kDegree);
    EXPECT_NEAR(q.GetBank(), 0, 0.5 * kDegree);
    EXPECT_LT(q.GetPitch(), 80 * kDegree);
}

// The attitude levels as the autopilot sets them, through the launcher's
// thruster table, from its pitch-over attitude and from level flight: a
// positive pitch level raises the pitch, a negative yaw level raises the
// heading, a negative bank level raises the bank; the opposite levels
// lower them. Each fires 1 s, measured 2 s later; the change must have the
// sign and be at least 0.1°.
TEST(AttitudeSigns, LevelsTurnTheVesselAsTheAutopilotExpects) {
    const struct {
        int axis;
        double level;
        Angle angle;
        int sign;
    } levels[] = {
        {AXIS_PITCH, +1, Angle::Pitch, +1}, {AXIS_PITCH, -1, Angle::Pitch, -1}, {AXIS_YAW, -1, Angle::Heading, +1},
        {AXIS_YAW, +1, Angle::Heading, -1}, {AXIS_BANK, -1, Angle::Bank, +1},   {AXIS_BANK, +1, Angle::Bank, -1},
    };
    const struct {
        const char* name;
        void (*place)(FlightTestWorld&, Vessel&);
    } starts[] = {
        {"launcher pitched over from its pad", PitchOverFromThePad},
        {"launcher's pitch-over attitude in orbit", FlyPitchedOver},
        {"level flight", FlyLevel},
        {"climbing, banked", FlyClimbingBanked},
    };
    for (const auto& start : starts) {
        for (const auto& l : levels) {
            SCOPED_TRACE(std::string(start.name) + ", axis " + std::to_string(l.axis) + " level " +
                         std::to_string(l.level));
            FlightTestWorld w;
            Vessel& v = AddFocusedAttitudeVessel(w, "launcher", 1000, VECTOR3{10, 10, 1}, 100);
            start.place(w, v);
            if (::testing::Test::HasFatalFailure()) return;
            VESSEL q = w.Query(v);
            const double before = Measure(q, l.angle);
            q.SetAttitudeRotLevel(l.axis, l.level);
            w.Run(1.0);
            q.SetAttitudeRotLevel(l.axis, 0);
            w.Run(1.0);
            const double change = std::remainder(Measure(q, l.angle) - before, 2 * kPi);
            EXPECT_GT(change * l.sign, 0.1 * kDegree);
        }
    }
}

// An aircraft on its wheels facing north has its right (+x) toward the
// east, its axes laid by a proper rotation; flying, yawing right (nose
// toward +x) raises its heading and yawing left lowers it.
TEST(AttitudeSigns, AircraftYawingRightRaisesItsHeading) {
    {
        FlightTestWorld w;
        Vessel& v = w.AddVessel("aircraft", 5000);
        v.touchdownPoints = kAircraftPoints;
        PlaceLanded(w.world, v, 0.3, 0.6, 0);
        const HorizonFrame h = HorizonAt(v.state.position);
        VECTOR3 right, up, forward;
        const VESSEL q = w.Query(v);
        q.GlobalRot(VECTOR3{1, 0, 0}, right);
        q.GlobalRot(VECTOR3{0, 1, 0}, up);
        q.GlobalRot(VECTOR3{0, 0, 1}, forward);
        EXPECT_NEAR(dotp(right, h.east), 1, 1e-9);
        EXPECT_NEAR(dotp(up, h.up), 1, 1e-9);
        EXPECT_NEAR(dotp(forward, h.north), 1, 1e-9);
        EXPECT_NEAR(Determinant(v.state.rotation), 1, 1e-12);
    }
    const struct {
        const char* name;
        int group;
        int sign;
    } yaws[] = {{"yaw right", THGROUP_ATT_YAWRIGHT, +1}, {"yaw left", THGROUP_ATT_YAWLEFT, -1}};
    for (const auto& y : yaws) {
        SCOPED_TRACE(y.name);
        FlightTestWorld w;
        Vessel& v = AddFocusedAttitudeVessel(w, "aircraft", 5000, VECTOR3{10, 10, 5}, 200);
        FlyLevel(w, v);
        VESSEL q = w.Query(v);
        const double before = Measure(q, Angle::Heading);
        q.SetThrusterGroupLevel(static_cast<THGROUP_TYPE>(y.group), 1);
        w.Run(1.0);
        q.SetThrusterGroupLevel(static_cast<THGROUP_TYPE>(y.group), 0);
        w.Run(1.0);
        const double change = std::remainder(Measure(q, Angle::Heading) - before, 2 * kPi);
        EXPECT_GT(change * y.sign, 0.1 * kDegree);
        EXPECT_NEAR(q.GetPitch(), 0, 0.01 * kDegree);  // a pure yaw
    }
}

// Attitude angles to an orientation and back, including the vertical
// (heading then from -y, nose up, or +y, nose down; bank 0). Every
// orientation is a proper rotation: determinant +1.
TEST(AttitudeAngles, OrientationAndAnglesAreInverse) {
    const Attitude cases[] = {
        {0, 0, 0},
        {10 * kDegree, 45 * kDegree, -30 * kDegree},
        {-60 * kDegree, 300 * kDegree, 170 * kDegree},
        {89.9 * kDegree, 120 * kDegree, 5 * kDegree},
        {90 * kDegree, 250 * kDegree, 0},
        {-90 * kDegree, 10 * kDegree, 0},
    };
    const HorizonFrame h = HorizonAt(SurfacePoint(0.3, -0.6, kEarthRadius, 1.0));
    for (const Attitude& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + " " + std::to_string(c.heading) + " " + std::to_string(c.bank));
        const MATRIX3 r = OrientationOf(c, h);
        EXPECT_NEAR(Determinant(r), 1, 1e-12);
        const Attitude back = AttitudeOf(r, h);
        EXPECT_NEAR(back.pitch, c.pitch, 1e-9);
        EXPECT_NEAR(std::remainder(back.heading - c.heading, 2 * kPi), 0, 1e-6);
        EXPECT_NEAR(std::remainder(back.bank - c.bank, 2 * kPi), 0, 1e-6);
    }
}

// A launcher on its pad (z up, +y toward the scenario's HEADING) reports
// pitch 90° and the heading of -y, HEADING + 180°; pitching down (nose
// toward -y) off the vertical keeps that heading, without a jump, all the
// way to 80°.
TEST(AttitudeAngles, HeadingIsContinuousThroughThePitchOver) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("launcher", 1000);
    v.touchdownPoints = {VECTOR3{0, 10, -10}, {10, 0, -10}, {-10, 0, -10}};
    v.pmi = VECTOR3{50, 50, 2};
    AddLauncherAttitudeThrusters(w, v, 200);
    const std::uint64_t tank = w.AddTank(v, 1000);
    w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, 1.5 * 2100 * 9.81, 1e6, tank).level = 1;
    PlaceLanded(w.world, v, 0.4, 0.5, 20 * kDegree);
    w.world.focus = v.id;
    VESSEL q = w.Query(v);
    double heading = 0;
    ASSERT_TRUE(oapiGetFocusHeading(&heading));
    EXPECT_NEAR(q.GetPitch(), 90 * kDegree, 1e-9);
    EXPECT_NEAR(heading, 200 * kDegree, 1e-9);
    EXPECT_NEAR(q.GetBank(), 0, 1e-9);

    w.Run(2.0);  // lifted off, still vertical
    ASSERT_EQ(v.state.status, FlightStatus::Flying);
    q.SetAttitudeRotLevel(AXIS_PITCH, -1);
    w.RunUntil(60, 0.02, [&] {
        EXPECT_TRUE(oapiGetFocusHeading(&heading));
        EXPECT_NEAR(std::remainder(heading - 200 * kDegree, 2 * kPi), 0, 0.5 * kDegree) << q.GetPitch();
        return q.GetPitch() < 80 * kDegree;
    });
    EXPECT_LT(q.GetPitch(), 80 * kDegree);
}

// Navigation mode 1: with attitude thrusters the rotation is stopped, the
// mode switches itself off and leaves the groups at 0; without any the
// vessel keeps turning and the mode stays on. Other modes are refused.
TEST(KillRotation, StopsTheRotationThenSwitchesOff) {
    const struct {
        const char* name;
        bool thrusters;
    } cases[] = {{"with attitude thrusters", true}, {"without", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("v", 1000);
        v.pmi = VECTOR3{4, 5, 2};
        if (c.thrusters) AddLauncherAttitudeThrusters(w, v, 200);
        w.Fly(v, 0, 0, 400e3);
        v.state.angularVelocity = VECTOR3{0.05, -0.03, 0.1};
        VESSEL q = w.Query(v);
        EXPECT_FALSE(q.GetNavmodeState(NAVMODE_KILLROT));
        EXPECT_TRUE(q.ActivateNavmode(NAVMODE_KILLROT));
        EXPECT_TRUE(q.GetNavmodeState(NAVMODE_KILLROT));
        EXPECT_FALSE(q.ActivateNavmode(2));
        EXPECT_FALSE(q.GetNavmodeState(2));
        w.RunUntil(30, 0.02, [&] { return !q.GetNavmodeState(NAVMODE_KILLROT); });
        VECTOR3 rate;
        q.GetAngularVel(rate);
        if (c.thrusters) {
            EXPECT_FALSE(q.GetNavmodeState(NAVMODE_KILLROT));
            EXPECT_LT(Norm(rate), kKillRotationLimit);
            EXPECT_LT(w.world.simTime, 10.0);
            for (const Thruster& t : v.thrusters) EXPECT_EQ(t.level, 0);
            EXPECT_FALSE(q.DeactivateNavmode(NAVMODE_KILLROT));
        } else {
            EXPECT_TRUE(q.GetNavmodeState(NAVMODE_KILLROT));
            // Free rotation keeps the angular momentum's size.
            auto momentum = [&](const VECTOR3& r) { return Norm(VECTOR3{4 * r.x, 5 * r.y, 2 * r.z}); };
            EXPECT_NEAR(momentum(rate), momentum(VECTOR3{0.05, -0.03, 0.1}), 1e-6);
            EXPECT_TRUE(q.DeactivateNavmode(NAVMODE_KILLROT));
            EXPECT_FALSE(q.GetNavmodeState(NAVMODE_KILLROT));
        }
    }
}

}  // namespace
}  // namespace sim::physics
