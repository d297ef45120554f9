// The landing aid through the module library: the approach line in the
// host's debug text and the nose touchdown point through a touchdown.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::kDegree;
using module_world::ModuleWorld;
using module_world::OrbitingBlock;

// Nose wheel 8 m ahead, main wheels 2 m behind: a wheelbase of 10 m, all
// wheels 2 m below the axis.
const char* const kPlane = R"([CONFIG]
MESHNAME=T\Ship
EMPTY_MASS=5000
PLANE=1
LAND_PT1=(0,-2,8)
LAND_PT2=(-2,-2,-2)
LAND_PT3=(2,-2,-2)
)";

constexpr double kNoseY = -2;
constexpr double kWheelbase = 10;

double Lowered(double angleDeg) { return kNoseY - std::tan(angleDeg * kDegree) * kWheelbase; }

// The height at which the main wheels touch at a pitch: below it the aid
// counts the vessel as down.
double TouchdownAltitude(double pitchDeg) {
    return std::sin(pitchDeg * kDegree) * 2 + std::cos(pitchDeg * kDegree) * 2;
}

class LandingAidTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Config("Plane", kPlane);
        world.Config("Other", kPlane);
        ASSERT_TRUE(world.Load(OrbitingBlock("Plane") + OrbitingBlock("Other")));
    }
    // One frame at an altitude, pitch and speed relative to the air
    // (horizontal h, vertical v), heading east.
    void StepAt(sim::Vessel& v, double altitude, double pitchDeg, double h, double vertical = 0) {
        world.Fly(v, altitude, {h, vertical, 0}, pitchDeg * kDegree);
    }
    void Frame(double altitude, double pitchDeg, double h, double vertical = 0) {
        StepAt(plane(), altitude, pitchDeg, h, vertical);
        world.Frames(1);
    }
    sim::Vessel& plane() { return world.Vessel("Plane"); }
    double NoseY() { return plane().touchdownPoints[0].y; }
    std::string Line() { return world.simulation.world().debugString.data(); }

    ModuleWorld world;
};

TEST_F(LandingAidTest, AboveThreeThousandMetresItIsSilent) {
    Frame(3500, 5, 120, -10);
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(NoseY(), kNoseY);
}

TEST_F(LandingAidTest, OnApproachItWritesTheLineAndLeavesThePoints) {
    Frame(500, 5, 60, -3);
    EXPECT_EQ(Line(), "Alt=0500 Slope=-2.9 Rate=-3.0 Spd=60.1");
    EXPECT_EQ(NoseY(), kNoseY);
    Frame(25.4, 0, 40, 3);
    EXPECT_EQ(Line(), "Alt=0025 Slope=04.3 Rate=03.0 Spd=40.1");
}

TEST_F(LandingAidTest, BelowThirtyMetresTheNoseFollowsAPositivePitch) {
    Frame(20, 10, 60, -2);
    EXPECT_NEAR(NoseY(), Lowered(10), 1e-9);  // 1.76 m lower
    EXPECT_NEAR(NoseY() - kNoseY, -1.763, 1e-3);
    Frame(20, -2, 60, -2);  // nose down: the landing points as configured
    EXPECT_EQ(NoseY(), kNoseY);
}

struct RollOutStep {
    const char* what;
    double altitude, pitchDeg, h;
    double noseY;
};

TEST_F(LandingAidTest, AfterTouchdownTheNoseComesDownBetweenHalfAndAQuarterOfTheTouchdownSpeed) {
    // In the air at 60 m/s: the nose is held up at 10° until 30 m/s and
    // brought down linearly until 15 m/s.
    const double down = TouchdownAltitude(10) - 0.05;
    const std::vector<RollOutStep> steps = {
        {"flare", 20, 10, 60, Lowered(10)},
        {"main wheels touch, fast", down, 10, 40, Lowered(10)},
        {"half way down", down, 10, 22.5, Lowered(5)},
        {"a quarter down", down, 10, 18.75, Lowered(2.5)},
        {"below the lower speed nothing changes", down, 10, 10, Lowered(2.5)},
        {"just above the lower speed the nose is all but down", down, 10, 15.0003, Lowered(10 * 0.0003 / 15)},
        {"the latch holds while low", 5, 10, 40, Lowered(10)},
        {"up again clears it", 40, 10, 40, Lowered(10)},
        {"back in the air the nose follows the pitch", 20, 4, 40, Lowered(4)},
    };
    for (const RollOutStep& s : steps) {
        Frame(s.altitude, s.pitchDeg, s.h);
        EXPECT_NEAR(NoseY(), s.noseY, 1e-9) << s.what;
    }
}

TEST_F(LandingAidTest, EachVesselKeepsItsOwnMemory) {
    // While one plane rolls out, another flares nearby at a different speed.
    sim::Vessel& other = world.Vessel("Other");
    StepAt(plane(), 20, 10, 60);
    StepAt(other, 20, 5, 100);
    world.Frames(1);
    StepAt(plane(), TouchdownAltitude(10) - 0.05, 10, 40);
    StepAt(other, 500, 5, 100);
    world.Frames(1);
    EXPECT_NEAR(NoseY(), Lowered(10), 1e-9);
    StepAt(plane(), TouchdownAltitude(10) - 0.05, 10, 22.5);
    StepAt(other, 20, 5, 100);
    world.Frames(1);
    EXPECT_NEAR(NoseY(), Lowered(5), 1e-9);
}

}  // namespace
}  // namespace spacecraft
