#pragma once
// The fixture of a test that flies a world in a host folder of its own: it
// fails on any host warning the test did not expect (ExpectWarning), as
// its CheckedSimulation does.

#include <gtest/gtest.h>

#include <string>

#include "test_support/CheckedSimulation.h"
#include "test_support/HostFolder.h"

namespace test_support {

class HostTest : public ::testing::Test {
protected:
    void ExpectWarning(const std::string& part) { simulation.ExpectWarning(part); }

    // Loads a scenario with the given host folder as the root; fails the
    // test when it is refused.
    bool LoadScenario(const std::string& scenarioPath, const std::string& root);
    // Loads a scenario text written to the host folder's Scenarios/Test.scn.
    bool LoadScenarioText(const std::string& text);

    HostFolder host;
    CheckedSimulation simulation;
};

}  // namespace test_support
