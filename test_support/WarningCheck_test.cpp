// The warning check that every test flying a world relies on: a warning the
// test did not expect fails it, and so does an expected one that never came,
// however the test builds its world.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "padsim/World.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/FailuresOf.h"
#include "test_support/HostTest.h"

namespace test_support {
namespace {

// One passive vessel, no module: a world that loads without a warning.
const char* const PlainScenario = "BEGIN_SHIPS\nRock:Plain\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n";

void LoadPlain(CheckedSimulation& simulation, const HostFolder& host) {
    host.WriteClass("Plain", "Mass = 1000\n");
    std::string error;
    EXPECT_TRUE(simulation.LoadScenario(host.WriteScenario("Plain.scn", PlainScenario), host.root(), error)) << error;
}

struct CheckCase {
    const char* name;
    std::function<void(CheckedSimulation&, const HostFolder&)> act;
    std::vector<std::string> failures;  // a part of each failure expected, in order
};

TEST(CheckedSimulation, FailsOnWhatTheTestDidNotExpectAndOnWhatNeverCame) {
    const CheckCase cases[] = {
        {"no warning", [](CheckedSimulation& s, const HostFolder& h) { LoadPlain(s, h); }, {}},
        {"a warning not expected",
         [](CheckedSimulation& s, const HostFolder& h) {
             LoadPlain(s, h);
             sim::Warn(s.world(), StrayWarning);
         },
         {std::string("host warning: ") + StrayWarning}},
        {"a warning expected, twice",
         [](CheckedSimulation& s, const HostFolder& h) {
             LoadPlain(s, h);
             s.ExpectWarning("a known fault");
             sim::Warn(s.world(), "Rock: a known fault, first");
             sim::Warn(s.world(), "Rock: a known fault, again");
         },
         {}},
        {"a warning expected that never came",
         [](CheckedSimulation& s, const HostFolder& h) {
             LoadPlain(s, h);
             s.ExpectWarning("a fault that never comes");
         },
         {"expected a host warning containing \"a fault that never comes\""}},
        {"a warning the test took off the world itself",
         [](CheckedSimulation& s, const HostFolder& h) {
             LoadPlain(s, h);
             sim::Warn(s.world(), StrayWarning);
             s.world().warnings.clear();
         },
         {}},
        {"a warning checked at once, then no more",
         [](CheckedSimulation& s, const HostFolder& h) {
             LoadPlain(s, h);
             sim::Warn(s.world(), StrayWarning);
             s.CheckWarningsNow();
         },
         {std::string("host warning: ") + StrayWarning}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostFolder host;
        const std::vector<std::string> failures = FailuresOf([&] {
            CheckedSimulation simulation;
            c.act(simulation, host);
        });
        ASSERT_EQ(failures.size(), c.failures.size()) << ::testing::PrintToString(failures);
        for (std::size_t i = 0; i < failures.size(); ++i) {
            EXPECT_NE(failures[i].find(c.failures[i]), std::string::npos) << failures[i];
        }
    }
}

// A test of HostTest's, run by hand so that its failure can be caught.
class HostTestWithAStrayWarning : public HostTest {
public:
    void TestBody() override {
        host.WriteClass("Plain", "Mass = 1000\n");
        ASSERT_TRUE(LoadScenarioText(PlainScenario));
        sim::Warn(simulation.world(), StrayWarning);
    }
};

TEST(TestFixtures, FailOnAWarningTheTestDidNotExpect) {
    ExpectEachFailsOnTheStrayWarning({
        {"HostTest",
         [] {
             HostTestWithAStrayWarning test;
             test.TestBody();
         }},
        {"a bare world's WarningCheck",
         [] {
             sim::World world;
             WarningCheck warnings(world);
             sim::Warn(world, StrayWarning);
         }},
    });
}

}  // namespace
}  // namespace test_support
