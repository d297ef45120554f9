// An exception a module lets escape a callback becomes a warning naming
// the vessel and the callback; the flight goes on, and the callback's
// scope (the calling vessel) ends as it would have.

#include <gtest/gtest.h>

#include <string>

#include "Simulation.h"
#include "api/HostCall.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

struct EscapeCase {
    const char* name;
    const char* note;  // the probe's NOTE line
    const char* warning;
};

class CallbackGuard : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(CallbackGuard, AnEscapedExceptionIsAWarningAndTheFlightGoesOn) {
    test_host::TestHost host;
    const std::string library = host.InstallModule("CallbackProbe");
    host.Write("Config/Vessels/Probe.cfg", "Module = CallbackProbe\n");
    test_support::CheckedSimulation simulation;
    simulation.ExpectWarning(GetParam().warning);
    ASSERT_TRUE(simulation.Load(host.WriteScenario("Throw.scn", std::string("BEGIN_SHIPS\nRock:Probe\n  STATUS "
                                                                            "Landed Earth\n  POS 0 0\n  NOTE ") +
                                                                    GetParam().note + "\nEND\nEND_SHIPS\n"),
                                host.root()));
    test_host::ClearProbeLog(library);
    simulation.RunFrame(0.1);
    simulation.RunFrame(0.1);
    EXPECT_EQ(CallingVesselId(), 0u);
    const std::string log = test_host::ProbeLogOf(library);
    EXPECT_NE(log.find("timestep Rock 0.100000"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, CallbackGuard,
    ::testing::Values(EscapeCase{"StandardException", "throw at timestep", "Rock: ovcTimestep threw: probe failure"},
                      EscapeCase{"AnythingElse", "throw a number at timestep", "Rock: ovcTimestep threw an exception"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sim
