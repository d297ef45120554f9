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
    test_support::ExpectFailedOnTheStrayWarning(test_support::FailuresOf([] {
        TowerTestWithAStrayWarning test;
        test.TestBody();
    }));
}

}  // namespace
}  // namespace talvane_test
