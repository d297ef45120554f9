// Which field of a vessel's state is no longer finite: the one sum that
// answers the usual frame must never pass a field the walk would name, and
// a sum that overflows from finite fields alone names none.

#include "FiniteState.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace sim::physics {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct NonFiniteCase {
    const char* name;
    std::function<void(Vessel&)> spoil;
    const char* field;  // null: none
    int tank;
};

class NonFiniteFields : public ::testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteFields, NameTheFirstFieldThatIsNotFinite) {
    Vessel v;
    v.state.position = {6.4e6, 1e5, -2e5};
    v.state.velocity = {-300, 7.8e3, 12};
    v.state.angularVelocity = {0.01, -0.2, 0.003};
    v.propellants = {Propellant{1, 100, 50, 1}, Propellant{2, 10, 5, 1}};
    GetParam().spoil(v);
    int tank = -1;
    const char* field = FirstNonFiniteField(v, tank);
    if (GetParam().field == nullptr) {
        EXPECT_EQ(field, nullptr) << field;
    } else {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(field), GetParam().field);
    }
    EXPECT_EQ(tank, GetParam().tank);
}

INSTANTIATE_TEST_SUITE_P(
    States, NonFiniteFields,
    ::testing::Values(
        NonFiniteCase{"AllFinite", [](Vessel&) {}, nullptr, 0},
        // Finite fields whose sum is not: the walk finds nothing.
        NonFiniteCase{"FiniteFieldsWhoseSumOverflows",
                      [](Vessel& v) {
                          v.state.position.x = 1.7e308;
                          v.state.velocity.y = 1.7e308;
                      },
                      nullptr, 0},
        NonFiniteCase{"PositionNaN", [](Vessel& v) { v.state.position.y = nan; }, "position.y", 0},
        NonFiniteCase{"VelocityInfinite", [](Vessel& v) { v.state.velocity.z = -inf; }, "velocity.z", 0},
        // Infinities of both signs meet in the sum as a NaN, still not finite.
        NonFiniteCase{"OppositeInfinities",
                      [](Vessel& v) {
                          v.state.position.z = inf;
                          v.state.velocity.x = -inf;
                      },
                      "position.z", 0},
        NonFiniteCase{"RotationNaN", [](Vessel& v) { v.state.rotation.m22 = nan; }, "rotation", 0},
        // Finite in rad/s, beyond any number in the deg/s a save writes.
        NonFiniteCase{"TurnRateBeyondASave", [](Vessel& v) { v.state.angularVelocity.y = 1e307; }, "angularVelocity.y",
                      0},
        // Each beyond a save; a plain sum of the two cancels to a finite 0.
        NonFiniteCase{"OppositeTurnRatesBeyondASave",
                      [](Vessel& v) {
                          v.state.angularVelocity.x = 1e307;
                          v.state.angularVelocity.z = -1e307;
                      },
                      "angularVelocity.x", 0},
        NonFiniteCase{"LandedHeadingInfinite", [](Vessel& v) { v.state.landedHeading = inf; }, "landed place", 0},
        NonFiniteCase{"SecondTankNaN", [](Vessel& v) { v.propellants[1].mass = nan; }, "propellant mass", 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sim::physics
