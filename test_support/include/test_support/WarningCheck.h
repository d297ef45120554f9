#pragma once
// The one check of a world's host warnings: a test fails on every warning
// it did not say it expects, and on every expected warning that never came.

#include <functional>
#include <string>
#include <vector>

namespace sim {
class Simulation;
struct World;
}  // namespace sim

namespace test_support {

class WarningCheck {
public:
    // The world is asked for its warnings at each check, not held: a
    // simulation may start a new world when it loads a scenario.
    explicit WarningCheck(sim::Simulation& simulation);
    explicit WarningCheck(sim::World& world);
    ~WarningCheck();
    WarningCheck(const WarningCheck&) = delete;
    WarningCheck& operator=(const WarningCheck&) = delete;

    // A warning containing this text is expected, once or more.
    void Expect(const std::string& part);

    // Fails on the warnings so far that were not expected, and forgets them
    // all, so that a later check sees only the new ones. The end of the
    // check's life checks once more and then asks for every expected one.
    void CheckNow();

private:
    std::function<std::vector<std::string>&()> warnings_;
    std::vector<std::string> expected_;
    std::vector<bool> seen_;
};

}  // namespace test_support
