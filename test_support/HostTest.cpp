/*
 * Hands scenarios to the fixture's simulation; a text becomes a file first, because Load takes a
 * path.
 */
#include "test_support/HostTest.h"

namespace test_support {

bool HostTest::LoadScenario(const std::string& scenarioPath, const std::string& root) {
    return simulation.Load(scenarioPath, root);
}

bool HostTest::LoadScenarioText(const std::string& text) {
    return LoadScenario(host.WriteScenario("Test.scn", text), host.root());
}

}  // namespace test_support
