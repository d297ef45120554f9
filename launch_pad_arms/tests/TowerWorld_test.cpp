// The tower's test fixture fails a test on a host warning the test did not
// expect, as every fixture that builds a world must.

#include <gtest/gtest.h>

#include "test_support/FailuresOf.h"
#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

// A test of TowerWorld's, run by hand so that its failure can be caught.
class TowerTestWithAStrayWarning : public TowerWorld {
public:
    void TestBody() override {
        SetUp();
        Load(Scenario(TowerShip() + LandedProbe()));
        Frames(1, 0.1);
        sim::Warn(sim_.world(), test_support::StrayWarning);
    }
};

TEST(TowerWorldFixture, FailsOnAWarningTheTestDidNotExpect) {
    const auto fly = [] {
        TowerTestWithAStrayWarning test;
        test.TestBody();
    };
    test_support::ExpectEachFailsOnTheStrayWarning({{"TowerWorld", fly}});
}

}  // namespace
}  // namespace talvane_test
