// The events recorded while vessels fly: each keeps its own texts, whether
// it took over an entry readied when the vessels were created or, that room
// used up, a fresh one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "OrbiterKeys.h"
#include "Simulation.h"
#include "physics/FlightTestWorld.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using physics::flight_world::Fly;
using physics::flight_world::kDegree;
using test_host::TestHost;

// The speed a ground event's detail gives, or NaN when it is not one.
double VerticalSpeedIn(const std::string& detail) {
    double speed = 0;
    char end[8] = {};
    if (std::sscanf(detail.c_str(), "vertical speed %lf m/%7s", &speed, end) != 2 || std::string(end) != "s") {
        return std::nan("");
    }
    return speed;
}

// Three passive bodies come down on the ground, two of them too fast, while
// the focus goes round them twenty times and a key is pressed after each
// change: 43 events past the load, where the creation of three vessels
// readied room for 12. Names are short enough to live inside a string, too
// long for that, and longer than the room readied for a detail.
TEST(FlightEvents, KeepTheirTextsBeyondTheRoomReadiedForThem) {
    const struct {
        const char* name;
        std::vector<std::string> vessels;
    } cases[] = {
        {"short names", {"Rock", "Pebble", "Stone"}},
        {"names past the small-string buffer",
         {"DemoLauncher-Booster-Left-1", "DemoLauncher-Booster-Right-2", "DemoLauncher-Interstage-3"}},
        {"names longer than any detail",
         {std::string(70, 'a') + "-first", std::string(80, 'b') + "-second", std::string(90, 'c') + "-third"}},
    };
    const char* const labels[] = {"A", "shift+J", "rshift+rctrl+alt+9"};
    constexpr int focusChanges = 20;
    // From 3 m up (the lowest point 1 m under the centre), down at 2 m/s: a
    // touchdown well under the crash speed; at 20 m/s: a crash.
    const double descent[] = {2.0, 20.0, 20.0};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.Write("Config/Vessels/Plain.cfg", "Mass = 1000\n");
        std::string ships;
        for (std::size_t i = 0; i < c.vessels.size(); ++i) {
            ships += c.vessels[i] + ":Plain\n  STATUS Landed Earth\n  POS " + std::to_string(i) + " 0\nEND\n";
        }
        test_support::CheckedSimulation simulation;
        std::string error;
        ASSERT_TRUE(simulation.LoadScenario(host.WriteScenario("Falling.scn", "BEGIN_SHIPS\n" + ships + "END_SHIPS\n"),
                                            host.root(), error))
            << error;
        World& world = simulation.world();
        const std::size_t loaded = world.events.size();
        for (std::size_t i = 0; i < c.vessels.size(); ++i) {
            Fly(world, *FindVesselByName(world, c.vessels[i]), static_cast<double>(i) * kDegree, 0, 3,
                {0, -descent[i], 0});
        }
        for (int k = 0; k < focusChanges; ++k) {
            const double time = 0.1 * k + 0.05;
            simulation.ScheduleFocus({time, c.vessels[(k + 1) % 3]});
            simulation.ScheduleKey({time, OAPI_KEY_A, {}, labels[k % 3]});
        }
        simulation.RunUntil(3.0, 0.02);

        std::map<std::string, std::vector<EventKind>> grounded;
        int k = 0;
        bool keyNext = false;
        for (std::size_t i = loaded; i < world.events.size(); ++i) {
            const Event& e = world.events[i];
            SCOPED_TRACE("event " + std::to_string(i));
            EXPECT_EQ(e.creator, "");
            switch (e.kind) {
                case EventKind::Touchdown:
                case EventKind::Crashed:
                    grounded[e.vessel].push_back(e.kind);
                    EXPECT_GT(VerticalSpeedIn(e.detail), 0.0) << e.detail;
                    break;
                case EventKind::Focus:
                    ASSERT_LT(k, focusChanges);
                    EXPECT_FALSE(keyNext) << "a focus change before the key of the one before";
                    EXPECT_EQ(e.vessel, c.vessels[(k + 1) % 3]);
                    EXPECT_EQ(e.detail, c.vessels[k % 3]);
                    keyNext = true;
                    break;
                case EventKind::Key:
                    ASSERT_TRUE(keyNext) << "a key before its focus change";
                    EXPECT_EQ(e.vessel, c.vessels[(k + 1) % 3]);
                    EXPECT_EQ(e.detail, labels[k % 3]);
                    keyNext = false;
                    ++k;
                    break;
                default: ADD_FAILURE() << "an event of another kind, for " << e.vessel; break;
            }
        }
        EXPECT_EQ(k, focusChanges);
        using Kinds = std::vector<EventKind>;
        EXPECT_EQ(grounded[c.vessels[0]], Kinds{EventKind::Touchdown});
        EXPECT_EQ(grounded[c.vessels[1]], Kinds{EventKind::Crashed});
        EXPECT_EQ(grounded[c.vessels[2]], Kinds{EventKind::Crashed});
        EXPECT_EQ(grounded.size(), 3u) << "a ground event named no vessel of the flight";
        EXPECT_GT(world.events.size() - loaded, 4 * c.vessels.size()) << "the room readied was not used up";
    }
}

}  // namespace
}  // namespace sim
