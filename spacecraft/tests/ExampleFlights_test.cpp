// The example scenarios of the spacecraft, flown as their descriptions say.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OrbiterKeys.h"
#include "Simulation.h"
#include "test_support/HostTest.h"
#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::ExpectVector;
using module_world::Transformed;

class ExampleFlight : public test_support::HostTest {
protected:
    void Load(const std::string& scenario) {
        ASSERT_TRUE(LoadScenario(std::string(PADSIM_EXAMPLES_DIR) + "/Scenarios/" + scenario, PADSIM_EXAMPLES_DIR));
    }
    void Key(double t, int scanCode, std::vector<int> modifiers = {}) {
        simulation.ScheduleKey({t, scanCode, std::move(modifiers), "key"});
    }
    sim::Vessel& Vessel(const std::string& name) {
        sim::Vessel* v = sim::FindVesselByName(simulation.world(), name);
        if (v == nullptr) throw std::runtime_error("no vessel " + name);
        return *v;
    }
    int Events(sim::EventKind kind) {
        int n = 0;
        for (const sim::Event& e : simulation.world().events) n += e.kind == kind;
        return n;
    }
    static sim::GroupMatrix Group(const sim::Vessel& v, int group) {
        const auto& transforms = v.visuals.front().groupTransforms;
        auto it = transforms.find({0, group});
        return it == transforms.end() ? sim::GroupMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} : it->second;
    }
};

TEST_F(ExampleFlight, TheCapsuleComesDownUnderItsParachuteAndLetsItGoOnTheGround) {
    Load("Capsule.scn");
    Key(2, OAPI_KEY_P);
    simulation.RunUntil(30, 0.02);
    sim::Vessel& capsule = Vessel("Capsule");
    ASSERT_EQ(capsule.meshes.size(), 2u);
    EXPECT_EQ(capsule.meshes[1].name, "Spacecraft\\CapsuleChute");
    EXPECT_EQ(capsule.cwZPositive, 200);
    EXPECT_LT(capsule.object->GetAltitude(), 1400);
    simulation.RunUntil(320, 0.02);
    EXPECT_EQ(Events(sim::EventKind::Touchdown), 1);
    EXPECT_EQ(Events(sim::EventKind::Crashed), 0);
    EXPECT_EQ(capsule.state.status, sim::FlightStatus::Landed);
    EXPECT_EQ(capsule.meshes.size(), 1u);
    EXPECT_EQ(capsule.cwZPositive, 1.3);
}

TEST_F(ExampleFlight, TheSpaceplaneShowsItsApproachAndRollsOutLoweringItsNose) {
    Load("Spaceplane.scn");
    Key(1, OAPI_KEY_G);
    simulation.RunUntil(10, 0.02);
    const std::string line = simulation.world().debugString.data();
    EXPECT_EQ(line.rfind("Alt=05", 0), 0u) << line;
    sim::Vessel& plane = Vessel("Spaceplane");
    // The nose wheel leg has swung down from its hinge.
    ExpectVector(Transformed(Group(plane, 3), {0, -0.8, 5.0}), {0, -2.0, 6.2}, 1e-6);

    double lowestNose = 0;
    while (simulation.world().simTime < 420) {
        simulation.RunFrame(0.02);
        lowestNose = std::fmin(lowestNose, plane.touchdownPoints[0].y);
    }
    EXPECT_EQ(Events(sim::EventKind::Touchdown), 1);
    EXPECT_EQ(Events(sim::EventKind::Crashed), 0);
    EXPECT_LT(lowestNose, -2.3);  // touched down nose-high
    EXPECT_EQ(plane.state.status, sim::FlightStatus::Landed);
    // Below a quarter of the touchdown speed the last triple stays: the nose
    // within a fraction of a millimetre of its configured point.
    ExpectVector(plane.touchdownPoints[0], {0, -2, 6.2}, 1e-3);
}

TEST_F(ExampleFlight, TheSatelliteDeploysItsAntennaAndPanelsAndReleasesItsCubesat) {
    Load("Satellite.scn");
    Key(2, OAPI_KEY_K);
    Key(3, OAPI_KEY_NUMPAD1, {OAPI_KEY_LSHIFT});
    Key(20, OAPI_KEY_J);
    simulation.RunUntil(60, 0.02);
    sim::Vessel& sat = Vessel("DemoSat");
    EXPECT_EQ(sat.className, "DemoSat");
    // Antenna boom tip up above the bus; panel edge out to the side.
    ExpectVector(Transformed(Group(sat, 3), {0, 0.95, 1.0}), {0, 3.15, -1.2}, 1e-6);
    ExpectVector(Transformed(Group(sat, 1), {-0.95, -0.8, 0}), {-5.8, 0.75, 0}, 1e-6);
    // The cubesat flies on its own, released by the satellite when J was
    // pressed and drifting away from it at its separation speed.
    const sim::Vessel* cube = sim::FindVesselByName(simulation.world(), "DemoCube");
    ASSERT_NE(cube, nullptr) << "the cubesat was not released";
    EXPECT_EQ(cube->createdBy, "DemoSat");
    EXPECT_NEAR(cube->createdAt, 20, 0.05);
    EXPECT_EQ(cube->state.status, sim::FlightStatus::Flying);
    const VECTOR3 apart = cube->state.position - sat.state.position;
    const double apartM = std::sqrt(apart.x * apart.x + apart.y * apart.y + apart.z * apart.z);
    EXPECT_GT(apartM, 10);  // 0.4 m/s for 40 s, from 1.5 m
    EXPECT_LT(apartM, 25);
    EXPECT_EQ(sat.emptyMass, 1680);
    const std::string saved = simulation.ScenarioText();
    EXPECT_NE(saved.find("SEQ 0 2 1.000000"), std::string::npos);
    EXPECT_NE(saved.find("SEQ 1 2 1.000000"), std::string::npos);
    EXPECT_NE(saved.find("CURRENT_PAYLOAD 1"), std::string::npos);
}

}  // namespace
}  // namespace spacecraft
