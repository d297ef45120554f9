#include "flight/AttitudeController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Angles.h"

namespace multistage {

namespace {

constexpr double Degree = config_text::DegreesToRadians;

struct ControllerCase {
    const char* name;
    double angleToGo;    // rad
    double rate;         // rad/s
    double authority;    // rad/s²
    double frameLength;  // s
    double level;
};

class Controller : public testing::TestWithParam<ControllerCase> {};

TEST_P(Controller, GivesTheRotationLevel) {
    const ControllerCase& c = GetParam();
    EXPECT_NEAR(AttitudeLevel(c.angleToGo, c.rate, c.authority, c.frameLength), c.level, 1e-12);
}

// Authority 1 rad/s² and frames of 0.1 s unless a case says otherwise; the
// deadband is 0.02° (3.49e-4 rad).
INSTANTIATE_TEST_SUITE_P(Cases, Controller,
                         testing::Values(ControllerCase{"NoAuthority", 1.0, 0.0, 0.0, 0.1, 0.0},
                                         ControllerCase{"NegativeAuthority", 1.0, 0.0, -1.0, 0.1, 0.0},
                                         ControllerCase{"AtRestInsideDeadband", 0.01 * Degree, 0.0, 1.0, 0.1, 0.0},
                                         ControllerCase{"AtRestOneDegreeToGo", 1.0 * Degree, 0.0, 1.0, 0.1, 1.0},
                                         ControllerCase{"AtRestOneDegreeBack", -1.0 * Degree, 0.0, 1.0, 0.1, -1.0},
                                         // Turning toward a positive target: braking starts at ten times the
                                         // full-authority stopping distance (0.05 rad at 0.1 rad/s).
                                         ControllerCase{"PositiveRateStillFar", 0.1, 0.1, 1.0, 0.1, 1.0},
                                         ControllerCase{"PositiveRateBrakesEarly", 0.04, 0.1, 1.0, 0.1, -1.0},
                                         // The negative rates are tested in another order: toward a negative
                                         // target the full-authority distance (0.005 rad) decides.
                                         ControllerCase{"NegativeRateStillFar", -0.04, -0.1, 1.0, 0.1, -1.0},
                                         ControllerCase{"NegativeRateBrakes", -0.003, -0.1, 1.0, 0.1, 1.0},
                                         ControllerCase{"CoastsIntoTarget", 3.55e-4, 0.005, 1.0, 0.01, 0.0},
                                         ControllerCase{"CoastsIntoNegativeTarget", -3.55e-4, -0.005, 1.0, 0.01, 0.0},
                                         // Fine band: inside the deadband with a rate one frame can stop.
                                         ControllerCase{"FineBandStopsNegativeRate", 3e-4, -0.05, 1.0, 0.1, 0.5},
                                         ControllerCase{"FineBandStopsPositiveRate", -3e-4, 0.05, 1.0, 0.1, -0.5},
                                         ControllerCase{"FineBandLetsPositiveRateRun", 3e-4, 0.05, 1.0, 0.1, 0.0},
                                         ControllerCase{"FineBandAtRest", 1e-4, 0.0, 1.0, 0.1, 0.0},
                                         ControllerCase{"NoFrameLengthYet", 1e-4, 0.0, 1.0, 0.0, 0.0},
                                         ControllerCase{"NotANumber", std::nan(""), 0.0, 1.0, 0.1, 0.0}),
                         [](const testing::TestParamInfo<ControllerCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(Controller, HeadingErrorOf359DegreesIsSteeredAsMinusOne) {
    const double error = WrapAngle(359.0 * Degree);
    EXPECT_NEAR(error, -1.0 * Degree, 1e-12);
    // The yaw axis takes -F: steering the short way round means a positive
    // level here, where the unwrapped error would give a negative one.
    EXPECT_EQ(-AttitudeLevel(error, 0.0, 1.0, 0.1), 1.0);
    EXPECT_NEAR(WrapAngle(-359.0 * Degree), 1.0 * Degree, 1e-12);
    EXPECT_EQ(WrapAngle(0.5), 0.5);
}

}  // namespace

}  // namespace multistage
