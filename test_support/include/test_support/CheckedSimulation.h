#pragma once
// The simulation every test that builds a world flies: when it ends, the
// test fails on each host warning its worlds raised that the test did not
// expect, and on each expected warning that never came. A test declares a
// warning where it provokes it:
//
//     test_support::CheckedSimulation simulation;
//     simulation.ExpectWarning("unknown thruster handle");
//
// A test that reads the world's warnings itself may take them off the world
// (world().warnings.clear()); the check sees only what is left.

#include <string>

#include "padsim/Simulation.h"
#include "test_support/WarningCheck.h"

namespace test_support {

class CheckedSimulation : public sim::Simulation {
public:
    CheckedSimulation() = default;
    // Ends the vessels (their modules' exit callbacks) before the check, so
    // that a warning raised on the way out fails the test too.
    ~CheckedSimulation();
    CheckedSimulation(const CheckedSimulation&) = delete;
    CheckedSimulation& operator=(const CheckedSimulation&) = delete;

    // Loads a scenario; a refusal fails the test with its "file:line: ..."
    // error.
    bool Load(const std::string& scenarioPath, const std::string& hostFolder);
    // Loads examples/Scenarios/<name> with the examples as the host folder.
    bool LoadExample(const std::string& name);

    // A warning containing this text must come, once or more.
    void ExpectWarning(const std::string& part) { warnings.Expect(part); }
    // Fails now on the warnings so far that were not expected (a test that
    // flies in steps may want the failure at the step that caused it).
    void CheckWarningsNow() { warnings.CheckNow(); }

    // A member, so that it checks before the simulation's world is gone.
    WarningCheck warnings{*this};
};

}  // namespace test_support
