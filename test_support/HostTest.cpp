/*
 * Loads scenarios for a test and turns a refusal into a non-fatal failure, so the caller must look
 * at the returned bool before it goes on.
 */
#include "test_support/HostTest.h"

namespace test_support {

bool HostTest::LoadScenario(const std::string& scenarioPath, const std::string& root) {
    std::string error;
    const bool loaded = simulation.LoadScenario(scenarioPath, root, error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded;
}

bool HostTest::LoadScenarioText(const std::string& text) {
    return LoadScenario(host.WriteScenario("Test.scn", text), host.root());
}

}  // namespace test_support
