#include "Propulsion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FlightTestWorld.h"
#include "Linear.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;

// Far from Earth (gravity there is 0.4 mm/s², its share of the speed is
// taken out), a full tank burnt out: the speed gained within 0.1 % of
// isp ln(m0/m1), the burn's end within one frame of fuel × isp / thrust.
TEST(Burn, FullTankFollowsTheRocketEquation) {
    const struct {
        const char* name;
        double emptyMass, fuel, thrust, isp, dt;
    } cases[] = {
        {"mass ratio 3", 1000, 2000, 20000, 3000, 0.02},
        {"mass ratio 10, long frames", 500, 4500, 100000, 4400, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("rocket", c.emptyMass);
        v.crossSections = VECTOR3{0, 0, 0};
        const std::uint64_t tank = w.AddTank(v, c.fuel);
        Thruster& engine = w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, c.thrust, c.isp, tank);
        engine.level = 1;
        v.state.position = VECTOR3{1e9, 0, 0};
        v.state.velocity = VECTOR3{0, 0, 0};
        const double duration = c.fuel * c.isp / c.thrust;
        double burnout = -1;
        VECTOR3 gravityShare{};
        // The loads the flight model leaves for the report: the thrust of
        // the frame while the tank lasts, and its gain adding up to the
        // rocket equation's.
        double noted = 0;
        while (w.world.simTime < duration + 5) {
            gravityShare += Gravity(v.state.position) * c.dt;
            const bool fullFrame = v.propellants[0].mass > c.thrust / c.isp * c.dt;
            w.RunFrame(c.dt);
            ASSERT_TRUE(v.loads.flown);
            noted += v.loads.thrustGain;
            if (fullFrame) {
                EXPECT_NEAR(Norm(v.loads.thrust), c.thrust, 1e-9 * c.thrust) << w.world.simTime;
            }
            if (burnout < 0 && v.propellants[0].mass <= 0) burnout = w.world.simTime;
        }
        const double expected = c.isp * std::log((c.emptyMass + c.fuel) / c.emptyMass);
        const double gained = Norm(v.state.velocity - gravityShare);
        EXPECT_NEAR(gained, expected, 1e-3 * expected);
        EXPECT_NEAR(noted, expected, 1e-3 * expected);
        EXPECT_EQ(Norm(v.loads.thrust), 0) << "burnt out";
        EXPECT_NEAR(burnout, duration, c.dt);
        // The thrust pushed along the vessel's z axis.
        const VECTOR3 z{v.state.rotation.m13, v.state.rotation.m23, v.state.rotation.m33};
        EXPECT_NEAR(dotp(Unit(v.state.velocity - gravityShare), z), 1.0, 1e-9);
    }
}

// What pushes and what does not: thrusters without a resource, with an
// empty one, with isp 0; levels past 1 are held at 1; two thrusters on one
// tank share its last drops.
TEST(Burn, OnlyThrustersWithPropellantPush) {
    const struct {
        const char* name;
        double tankMass;  // -1: no tank
        double isp, level;
        double expectedForce;  // N, over a 1 s step
    } cases[] = {
        {"fed", 100, 1000, 1, 5000},
        {"half level", 100, 1000, 0.5, 2500},
        {"level above 1", 100, 1000, 3, 5000},
        {"no resource", -1, 1000, 1, 0},
        {"empty resource", 0, 1000, 1, 0},
        {"isp 0", 100, 0, 1, 0},
        {"runs dry in a quarter of the step", 1.25, 1000, 1, 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("v");
        const std::uint64_t tank = c.tankMass >= 0 ? w.AddTank(v, c.tankMass) : 0;
        w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, 5000, c.isp, tank).level = c.level;
        const Thrust t = RunThrusters(v, 0, 1.0, true);
        EXPECT_NEAR(t.force.z, c.expectedForce, 1e-9);
        if (c.tankMass > 0) {
            const double flow = c.isp > 0 ? std::fmin(c.level, 1.0) * 5000 / c.isp : 0.0;  // kg over the step
            EXPECT_NEAR(v.propellants[0].mass, std::fmax(0.0, c.tankMass - flow), 1e-12);
        }
    }
    FlightTestWorld w;
    Vessel& v = w.AddVessel("shared");
    const std::uint64_t tank = w.AddTank(v, 3);
    w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, 2000, 1000, tank).level = 1;  // 2 kg/s
    w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, 4000, 1000, tank).level = 1;  // 4 kg/s
    const Thrust t = RunThrusters(v, 0, 1.0, true);
    EXPECT_NEAR(t.force.z, 3000, 1e-9);  // half the step for both
    EXPECT_EQ(v.propellants[0].mass, 0);
    EXPECT_NEAR(t.propellantUsed, 3, 1e-12);
}

// Isp and thrust against ambient pressure with a reference isp: linear in
// pressure, vacuum values without one, never below zero.
// What counts as firing decides whether a landed vessel is checked for
// lift-off and how finely a frame is cut: only a thruster that would push.
TEST(Burn, OnlyAThrusterThatPushesFires) {
    const struct {
        const char* name;
        double level, thrust, isp, fuel;
        bool knownTank, fires;
    } cases[] = {
        {"engine at full level", 1, 1000, 3000, 10, true, true},
        {"engine at a sliver of level", 1e-9, 1000, 3000, 10, true, true},
        {"engine at level 0", 0, 1000, 3000, 10, true, false},
        {"lamp of zero thrust at full level", 1, 0, 3000, 10, true, false},
        {"engine without isp", 1, 1000, 0, 10, true, false},
        {"engine on a dry tank", 1, 1000, 3000, 0, true, false},
        {"engine on no known tank", 1, 1000, 3000, 10, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("v");
        const std::uint64_t tank = w.AddTank(v, c.fuel);
        w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, c.thrust, c.isp, c.knownTank ? tank : tank + 100).level = c.level;
        EXPECT_EQ(AnyThrusterFires(v), c.fires);
        const Thrust thrust = RunThrusters(v, 0, 0.1, false);
        EXPECT_EQ(thrust.force.z > 0, c.fires);
    }
}

TEST(Burn, ThrustChangesWithPressureOnlyWithAReferenceIsp) {
    Thruster t;
    t.maxThrust0 = 1000;
    t.isp0 = 3000;
    t.pRef = 100000;
    const struct {
        double ispRef, pressure, isp, thrust;
    } cases[] = {
        {0, 101325, 3000, 1000},  // no reference isp
        {2500, 0, 3000, 1000},    // vacuum
        {2500, 100000, 2500, 833.3333333333},
        {2500, 50000, 2750, 916.6666666667},
        {1000, 200000, 0, 0},  // would be negative
    };
    for (const auto& c : cases) {
        t.ispRef = c.ispRef;
        EXPECT_NEAR(IspAt(t, c.pressure), c.isp, 1e-9) << c.ispRef << " " << c.pressure;
        EXPECT_NEAR(MaxThrustAt(t, c.pressure), c.thrust, 1e-6) << c.ispRef << " " << c.pressure;
    }
}

// Off-centre thrust turns the vessel: r × F about the reference point.
TEST(Burn, ThrustOffTheCentreGivesTorque) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("v");
    const std::uint64_t tank = w.AddTank(v, 100);
    w.AddThruster(v, {2, 0, 0}, {0, 0, 1}, 1000, 1000, tank).level = 1;
    const Thrust t = RunThrusters(v, 0, 0.1, false);
    EXPECT_NEAR(t.torque.y, -2000, 1e-9);   // (2,0,0) × (0,0,1000)
    EXPECT_EQ(v.propellants[0].mass, 100);  // not drawn
}

TEST(Burn, MassIsEmptyMassPlusAllPropellant) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("v", 1200);
    w.AddTank(v, 300);
    w.AddTank(v, 50);
    EXPECT_DOUBLE_EQ(TotalMass(v), 1550);
}

}  // namespace
}  // namespace sim::physics
