#pragma once
// The failures a piece of a test reports, caught instead of failing the
// test: for the tests of the fixtures, whose purpose is to fail a test.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> FailuresOf(const std::function<void()>& act) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        act();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

// A warning no test expects, raised in a fixture's world to show that the
// fixture fails the test on it.
inline constexpr const char* StrayWarning = "Stray: a warning no test expects";

// A fixture's world, built, given StrayWarning and ended.
struct StrayWarningCase {
    const char* fixture;
    std::function<void()> fly;
};

// Each fixture fails its test on the stray warning, once, naming it.
inline void ExpectEachFailsOnTheStrayWarning(const std::vector<StrayWarningCase>& cases) {
    for (const StrayWarningCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<std::string> failures = FailuresOf(c.fly);
        ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
        EXPECT_NE(failures[0].find(std::string("host warning: ") + StrayWarning), std::string::npos) << failures[0];
    }
}

}  // namespace test_support
