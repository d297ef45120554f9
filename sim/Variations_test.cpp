// Varied flights: the factors of a scenario vessel act on what its module
// declares, the module's own queries give back the declared figures (so its
// bookkeeping never compounds a factor), and the parts it releases inherit
// its factors. Flown with the real launcher beside a nominal twin.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OrbiterKeys.h"
#include "Simulation.h"
#include "api/Handles.h"
#include "test_support/CheckedSimulation.h"

namespace sim {
namespace {

constexpr VesselVariation varied{1.10, 1.05, 0.90, 1.02, 1.30};

struct DemoPad {
    explicit DemoPad(const VariationTable& table) {
        simulation.world().variations = table;
        loaded = simulation.LoadExample("DemoPad.scn");
    }
    Vessel& launcher() { return *FindVesselByName(simulation.world(), "DemoLauncher"); }
    test_support::CheckedSimulation simulation;
    bool loaded = false;
};

void ExpectRelative(double flown, double declared, double factor, const std::string& what) {
    EXPECT_NEAR(flown, declared * factor, 1e-12 * std::fabs(declared * factor) + 1e-12) << what;
}

void ExpectVariedDeclarations(Vessel& nominal, Vessel& v, const std::string& when) {
    ExpectRelative(v.emptyMass, nominal.emptyMass, varied.dryMass, when + ": empty mass");
    ExpectRelative(v.cwZPositive, nominal.cwZPositive, varied.drag, when + ": cw +z");
    ExpectRelative(v.cwX, nominal.cwX, varied.drag, when + ": cw x");
    ASSERT_EQ(v.propellants.size(), nominal.propellants.size()) << when;
    for (std::size_t i = 0; i < v.propellants.size(); ++i) {
        ExpectRelative(v.propellants[i].maxMass, nominal.propellants[i].maxMass, varied.fuel, when + ": tank capacity");
    }
    ASSERT_EQ(v.thrusters.size(), nominal.thrusters.size()) << when;
    for (std::size_t i = 0; i < v.thrusters.size(); ++i) {
        ExpectRelative(v.thrusters[i].maxThrust0, nominal.thrusters[i].maxThrust0, varied.thrust, when + ": thrust");
        ExpectRelative(v.thrusters[i].isp0, nominal.thrusters[i].isp0, varied.isp, when + ": isp");
        // What the module asks for is what it declared: the nominal
        // twin's figures. (The varied world is the active one: it was
        // loaded and flown last.)
        const auto handle = ToHandle<THRUSTER_HANDLE>(v.thrusters[i].id);
        EXPECT_NEAR(v.object->GetThrusterMax0(handle), nominal.thrusters[i].maxThrust0,
                    1e-9 * nominal.thrusters[i].maxThrust0)
            << when;
        EXPECT_NEAR(v.object->GetThrusterIsp(handle), nominal.thrusters[i].isp0, 1e-9) << when;
    }
    EXPECT_NEAR(v.object->GetEmptyMass(), nominal.emptyMass, 1e-9 * nominal.emptyMass) << when;
}

TEST(Variations, ActOnTheDeclarationsWhileTheModuleSeesWhatItDeclared) {
    DemoPad nominal({}), flown({{"DemoLauncher", varied}});
    ASSERT_TRUE(nominal.loaded && flown.loaded);
    ExpectVariedDeclarations(nominal.launcher(), flown.launcher(), "on the pad");
    const Propellant& tank = flown.launcher().propellants.front();
    EXPECT_EQ(tank.mass, tank.maxMass) << "a full tank stays full: the level is not varied";

    // Past the boosters' separation in both flights (the varied one burns
    // out sooner) and before the first stage's: the launcher took its
    // boosters' mass off its declared empty mass, once.
    for (DemoPad* pad : {&nominal, &flown}) {
        pad->simulation.ScheduleKey({1.0, OAPI_KEY_P, {}, "P"});
        pad->simulation.RunUntil(150, 0.02);
    }
    ExpectVariedDeclarations(nominal.launcher(), flown.launcher(), "after the boosters left");
    int released = 0;
    for (const auto& v : flown.simulation.world().vessels) {
        if (v->createdBy != "DemoLauncher") continue;
        ++released;
        EXPECT_EQ(v->variation.thrust, varied.thrust) << v->name;
        EXPECT_EQ(v->variation.dryMass, varied.dryMass) << v->name;
        EXPECT_EQ(v->variation.drag, varied.drag) << v->name;
    }
    EXPECT_GE(released, 4) << "the four boosters";
}

// Factors of 1 are the plain flight, to the bit.
TEST(Variations, FactorsOfOneFlyThePlainFlight) {
    DemoPad plain({}), unit({{"DemoLauncher", VesselVariation{}}, {"PadTower", VesselVariation{}}});
    for (DemoPad* pad : {&plain, &unit}) {
        ASSERT_TRUE(pad->loaded);
        pad->simulation.ScheduleKey({1.0, OAPI_KEY_P, {}, "P"});
        pad->simulation.RunUntil(130, 0.02);
    }
    const FlightState& a = plain.launcher().state;
    const FlightState& b = unit.launcher().state;
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.position.z, b.position.z);
    EXPECT_EQ(a.velocity.x, b.velocity.x);
    EXPECT_EQ(plain.launcher().emptyMass, unit.launcher().emptyMass);
}

}  // namespace
}  // namespace sim
