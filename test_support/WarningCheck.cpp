/*
 * Compares a world's warnings with the texts a test announced. Entry i of seen_ belongs to entry i
 * of expected_, and the simulation or world given must outlive the check, because the destructor
 * still reads it.
 */
#include "test_support/WarningCheck.h"

#include <gtest/gtest.h>

#include "padsim/Simulation.h"
#include "padsim/World.h"

namespace test_support {

WarningCheck::WarningCheck(sim::Simulation& simulation)
    : warnings_([&simulation]() -> std::vector<std::string>& { return simulation.world().warnings; }) {}

WarningCheck::WarningCheck(sim::World& world)
    : warnings_([&world]() -> std::vector<std::string>& { return world.warnings; }) {}

WarningCheck::~WarningCheck() {
    // Runs first so that the last warnings can still mark their expectations as seen.
    CheckNow();
    for (std::size_t i = 0; i < expected_.size(); ++i) {
        if (!seen_[i]) ADD_FAILURE() << "expected a host warning containing \"" << expected_[i] << "\"";
    }
}

void WarningCheck::Expect(const std::string& part) {
    expected_.push_back(part);
    seen_.push_back(false);
}

void WarningCheck::CheckNow() {
    std::vector<std::string>& warnings = warnings_();
    for (const std::string& warning : warnings) {
        bool expected = false;
        // There is no early exit, as one warning may meet several expectations: "tank empty" meets
        // both "tank" and "empty".
        for (std::size_t i = 0; i < expected_.size(); ++i) {
            if (warning.find(expected_[i]) != std::string::npos) {
                seen_[i] = true;
                expected = true;
            }
        }
        if (!expected) ADD_FAILURE() << "host warning: " << warning;
    }
    warnings.clear();
}

}  // namespace test_support
