// The staging table against the rocket equation worked by hand: the demo
// launcher, and a booster group that ignites after lift-off.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "check/CheckRun.h"
#include "test_support/ScratchFolder.h"

namespace padsim::check {
namespace {

constexpr double g0 = 9.80665;

CheckResult Checked(const std::string& file, const std::string& root) {
    CheckResult result;
    std::string error;
    EXPECT_TRUE(RunCheck(file, root, result, error)) << error;
    return result;
}

void ExpectStep(const StagingStep& step, const char* label, double m0, double m1, double thrust, double burnTime,
                double deltaV) {
    EXPECT_EQ(step.label, label);
    EXPECT_NEAR(step.ignitionMass, m0, 1e-6 * m0) << label;
    EXPECT_NEAR(step.burnoutMass, m1, 1e-6 * m0) << label;
    EXPECT_NEAR(step.thrust, thrust, 1e-6 * thrust) << label;
    EXPECT_NEAR(step.burnTime, burnTime, 1e-6 * burnTime) << label;
    EXPECT_NEAR(step.deltaV, deltaV, 1e-6 * deltaV) << label;
    EXPECT_NEAR(step.thrustToWeight, thrust / (m0 * g0), 1e-9) << label;
    EXPECT_NEAR(step.isp, deltaV / std::log(m0 / m1), 1e-6 * deltaV) << label;
}

// Demo.ini: four boosters (14 t of propellant and 1.5 t dry each, 350 kN,
// 100 s) with stage 1 (120 t and 9 t, 1500 kN, 232 s); an interstage piece of
// 0.6 t; stage 2 (18 t and 2.5 t, 170 kN, 360 s); a fairing of two 0.5 t
// pieces and a payload of 2 t.
TEST(StagingPlan, DemoLauncherMatchesTheRocketEquation) {
    const CheckResult result = Checked(PADSIM_EXAMPLES_DIR "/Config/Multistage/Demo.ini", PADSIM_EXAMPLES_DIR);
    EXPECT_TRUE(result.findings.empty()) << result.findings.front().text;
    const StagingPlan& plan = result.staging;
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_TRUE(plan.stalledAt.empty());

    const double m0 = 4 * (14000 + 1500) + 120000 + 9000 + 600 + 18000 + 2500 + 2 * 500 + 2000;
    EXPECT_DOUBLE_EQ(plan.liftOffMass, 215100);
    EXPECT_DOUBLE_EQ(m0, 215100);
    EXPECT_DOUBLE_EQ(plan.liftOffThrust, 4 * 350000 + 1500000);

    // Exhaust speeds from the burn times: BurnTime × thrust / FuelMass.
    const double boosterIsp = 100.0 * 350000 / 14000;    // 2500 m/s
    const double stage1Isp = 232.0 * 1500000 / 120000;   // 2900 m/s
    const double stage2Isp = 360.0 * 170000 / 18000;     // 3400 m/s
    const double boosterFlow = 4 * 350000 / boosterIsp;  // kg/s
    const double stage1Flow = 1500000 / stage1Isp;

    // Boosters and stage 1 together for the boosters' 100 s.
    const double m1 = m0 - 100 * (boosterFlow + stage1Flow);
    const double together = (4 * 350000 + 1500000) / (boosterFlow + stage1Flow) * std::log(m0 / m1);
    ExpectStep(plan.steps[0], "booster group 1 + stage 1", m0, m1, 2900000, 100, together);

    // Stage 1 alone, four empty boosters lighter, with what it has left.
    const double left = 120000 - 100 * stage1Flow;
    const double m2 = m1 - 4 * 1500;
    ExpectStep(plan.steps[1], "stage 1", m2, m2 - left, 1500000, left / stage1Flow,
               stage1Isp * std::log(m2 / (m2 - left)));

    // Stage 2 once stage 1 and the interstage piece have gone.
    const double m3 = 18000 + 2500 + 2 * 500 + 2000;
    ExpectStep(plan.steps[2], "stage 2", m3, m3 - 18000, 170000, 360, stage2Isp * std::log(m3 / (m3 - 18000)));

    EXPECT_NEAR(plan.steps[2].cumulativeDeltaV,
                together + stage1Isp * std::log(m2 / (m2 - left)) + stage2Isp * std::log(m3 / (m3 - 18000)), 1e-6);
}

// Stage 1: 1500 kN, 100 t of propellant, 10 t dry, 200 s (3000 m/s, 500 kg/s).
// Two boosters of 300 kN, 9 t and 1 t each, 60 s (2000 m/s, 300 kg/s for the
// group), lit 10 s after lift-off.
TEST(StagingPlan, DelayedBoosterGroupBurnsFromItsDelayOn) {
    test_support::ScratchFolder host;
    host.CopyExample("Meshes");
    const std::string file = host.Write("Config/Multistage/Delayed.ini",
                                        "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nThrust=1500000\nFuelMass=100000\n"
                                        "EmptyMass=10000\nBurnTime=200\n"
                                        "[BOOSTER_1]\nN=2\nMESHNAME=Demo\\DemoBooster\nTHRUST=300000\nFuelMass=9000\n"
                                        "EmptyMass=1000\nBurnTime=60\nBurnDelay=10\n");
    const CheckResult result = Checked(file, host.path().string());
    EXPECT_EQ(result.errors, 0);
    const StagingPlan& plan = result.staging;
    ASSERT_EQ(plan.steps.size(), 2u);
    EXPECT_DOUBLE_EQ(plan.liftOffThrust, 1500000);  // the boosters wait

    const double m0 = 130000;
    const double alone = 3000 * std::log(m0 / (m0 - 10 * 500));
    const double m1 = m0 - 10 * 500;
    const double m2 = m1 - 60 * 800;
    const double both = 2100000.0 / 800 * std::log(m1 / m2);
    ExpectStep(plan.steps[0], "booster group 1 + stage 1", m0, m2, 1500000, 70, alone + both);

    const double m3 = m2 - 2 * 1000;
    const double left = 100000 - 70 * 500;
    ExpectStep(plan.steps[1], "stage 1", m3, m3 - left, 1500000, left / 500, 3000 * std::log(m3 / (m3 - left)));
}

}  // namespace
}  // namespace padsim::check
