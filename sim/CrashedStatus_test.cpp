// A crashed vessel stays crashed through a save and a load: STATUS Crashed
// and its place, written and read back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Simulation.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::TestHost;

double Distance(const VECTOR3& a, const VECTOR3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

int Count(const World& world, EventKind kind) {
    int n = 0;
    for (const Event& e : world.events) n += e.kind == kind;
    return n;
}

// A body without a module, 1 km up and falling at 300 m/s: it crashes
// within seconds.
const char* const FallingBody =
    "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\n"
    "BEGIN_SHIPS\nRock:Plain\n  STATUS Orbiting Earth\n  RPOS 0 0 6372000\n  RVEL 0 0 -300\n"
    "  AROT 10 20 30\nEND\nEND_SHIPS\n";

// Crashed, then saved, loaded and saved again: the same text, the vessel
// still crashed at the same place and height, and over the next minute the
// ground carries both copies alike, flying neither.
TEST(CrashedVessels, SaveAndLoadKeepThemCrashedWhereTheyLie) {
    const struct {
        const char* name;
        std::string scenario;  // empty: FallingBody in a host folder of the test's own
        std::string vessel;
        double until;  // s, by when it has crashed
    } cases[] = {
        {"a passive body", "", "Rock", 10},
        {"the example capsule, its parachute never deployed",
         std::string(PADSIM_EXAMPLES_DIR) + "/Scenarios/Capsule.scn", "Capsule", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.Write("Config/Vessels/Plain.cfg", "Mass = 1000\n");
        const bool own = c.scenario.empty();
        const std::string root = own ? host.root() : std::string(PADSIM_EXAMPLES_DIR);
        const std::string scenario = own ? host.WriteScenario("Falling.scn", FallingBody) : c.scenario;
        std::string error;
        test_support::CheckedSimulation original;
        ASSERT_TRUE(original.LoadScenario(scenario, root, error)) << error;
        original.RunUntil(c.until, 0.02);
        const Vessel& before = *FindVesselByName(original.world(), c.vessel);
        ASSERT_EQ(before.state.status, FlightStatus::Crashed);
        const std::string first = original.ScenarioText();
        EXPECT_NE(first.find("STATUS Crashed Earth"), std::string::npos) << first;

        test_support::CheckedSimulation resumed;
        ASSERT_TRUE(resumed.LoadScenario(host.WriteScenario("Wreck.scn", first), root, error)) << error;
        EXPECT_EQ(resumed.ScenarioText(), first);
        const Vessel& after = *FindVesselByName(resumed.world(), c.vessel);
        EXPECT_EQ(after.state.status, FlightStatus::Crashed);
        EXPECT_NEAR(after.state.landedLongitude, before.state.landedLongitude, 1e-15);
        EXPECT_NEAR(after.state.landedLatitude, before.state.landedLatitude, 1e-15);
        EXPECT_EQ(after.state.position.x, before.state.position.x);
        EXPECT_EQ(after.state.position.y, before.state.position.y);
        EXPECT_EQ(after.state.position.z, before.state.position.z);

        original.RunUntil(c.until + 60, 0.02);
        resumed.RunUntil(60, 0.02);
        EXPECT_EQ(after.state.status, FlightStatus::Crashed);
        // The two clocks' dates differ in their last digits only.
        EXPECT_LT(Distance(after.state.position, before.state.position), 1e-2);
        EXPECT_EQ(Count(resumed.world(), EventKind::Liftoff) + Count(resumed.world(), EventKind::Touchdown) +
                      Count(resumed.world(), EventKind::Crashed),
                  0);
    }
}

// Written by hand, a wreck needs only its place: it rests there, crashed.
TEST(CrashedVessels, AWreckWrittenByHandLiesWherePosSays) {
    TestHost host;
    host.Write("Config/Vessels/Plain.cfg", "Mass = 1000\n");
    const std::string scenario = host.WriteScenario(
        "Wreck.scn",
        "BEGIN_SHIPS\nRock:Plain\n  STATUS Crashed Earth\n  POS -80.5 28.25\n  HEADING 45\nEND\nEND_SHIPS\n");
    std::string error;
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.LoadScenario(scenario, host.root(), error)) << error;
    simulation.RunUntil(120, 0.1);
    const Vessel& rock = *simulation.world().vessels.at(0);
    EXPECT_EQ(rock.state.status, FlightStatus::Crashed);
    const double degree = std::acos(-1.0) / 180;
    EXPECT_NEAR(rock.state.landedLongitude, -80.5 * degree, 1e-12);
    EXPECT_NEAR(rock.state.landedLatitude, 28.25 * degree, 1e-12);
    EXPECT_NE(simulation.ScenarioText().find("STATUS Crashed Earth\n  POS -80.5 28.25"), std::string::npos);
}

TEST(CrashedVessels, AMalformedWreckIsRefusedAtItsLine) {
    const struct {
        const char* name;
        const char* block;
        const char* error;  // the end of the message
    } cases[] = {
        {"no place", "  STATUS Crashed Earth\n",
         "Bad.scn:2: expected a POS line for a crashed vessel in the block of vessel 'Rock'"},
        {"another body", "  STATUS Crashed Mars\n  POS 0 0\n",
         "Bad.scn:3: expected STATUS Landed Earth, STATUS Orbiting Earth or STATUS Crashed Earth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.Write("Config/Vessels/Plain.cfg", "Mass = 1000\n");
        const std::string scenario =
            host.WriteScenario("Bad.scn", std::string("BEGIN_SHIPS\nRock:Plain\n") + c.block + "END\nEND_SHIPS\n");
        std::string error;
        test_support::CheckedSimulation simulation;
        EXPECT_FALSE(simulation.LoadScenario(scenario, host.root(), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sim
