/*
 * Turns a refused scenario into a test failure, and ends the vessels in the destructor's body,
 * while the warnings member, destroyed only after that body, can still check what they raise.
 */
#include "test_support/CheckedSimulation.h"

#include <gtest/gtest.h>

#include "VesselFactory.h"

namespace test_support {

CheckedSimulation::~CheckedSimulation() {
    const sim::ActiveWorldScope active(world());
    sim::DestroyAllVessels(world());
}

bool CheckedSimulation::Load(const std::string& scenarioPath, const std::string& hostFolder) {
    std::string error;
    const bool loaded = LoadScenario(scenarioPath, hostFolder, error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded;
}

bool CheckedSimulation::LoadExample(const std::string& name) {
    return Load(std::string(PADSIM_EXAMPLES_DIR) + "/Scenarios/" + name, PADSIM_EXAMPLES_DIR);
}

}  // namespace test_support
