// The run's list of launchers, kept as the world grows: the watches walk it
// instead of every vessel, so a launcher it missed would go unwatched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherEngines.h"
#include "OrbiterAPI.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"

namespace padsim {
namespace {

std::vector<std::string> Names(const std::vector<LauncherEngine>& launchers) {
    std::vector<std::string> names;
    for (const LauncherEngine& l : launchers) names.push_back(l.vessel->name);
    return names;
}

// A launcher made in flight is taken in from the frame it appears, whatever
// the case its class gives the module's name; a passive body never is; a
// deleted launcher drops out, and the others stay found.
TEST(LauncherEngines, FollowTheLaunchersAsTheWorldGrowsAndLosesThem) {
    test_support::ScratchFolder folder;
    test_support::WorkingDirectory in(folder.path());  // the launchers' telemetry goes here
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.LoadExample("DemoPad.scn"));
    LauncherEngines launchers;
    simulation.RunFrame(0.02);
    EXPECT_EQ(Names(launchers.AfterFrame(simulation.world())), std::vector<std::string>{"DemoLauncher"});

    const std::vector<std::string> launcherLines = {"STATUS Landed Earth", "POS -80.6 28.6", "HEADING 90",
                                                    "CONFIG_FILE Config\\Multistage\\Demo.ini", "CONFIGURATION 0"};
    const std::vector<std::string> probeLines = {"STATUS Landed Earth", "POS -80.7 28.6", "HEADING 90"};
    std::string error;
    ASSERT_NE(simulation.CreateVessel({"Probe", "PassiveProbe", "", nullptr, &probeLines, "", nullptr}, error), nullptr)
        << error;
    ASSERT_NE(simulation.CreateVessel({"Later", "Multistage", "", nullptr, &launcherLines, "", nullptr}, error),
              nullptr)
        << error;
    ASSERT_EQ(simulation.world().vessels.back()->moduleName, "multistage") << "the class names it in lower case";
    simulation.RunFrame(0.02);
    const std::vector<LauncherEngine>& both = launchers.AfterFrame(simulation.world());
    EXPECT_EQ(Names(both), (std::vector<std::string>{"DemoLauncher", "Later"}));
    for (const LauncherEngine& l : both) EXPECT_EQ(l.output, 0) << l.vessel->name << ": its engine is off";

    // Deleted, it is destroyed and leaves the world's list, which moves the
    // vessels behind it up; a launcher made after it is taken in still.
    ASSERT_TRUE(oapiDeleteVessel(simulation.world().vessels.front()->object->GetHandle()));
    simulation.RunFrame(0.02);
    ASSERT_EQ(simulation.world().vessels.front()->name, "Probe");
    EXPECT_EQ(Names(launchers.AfterFrame(simulation.world())), std::vector<std::string>{"Later"});
    const std::vector<std::string> lastLines = {"STATUS Landed Earth", "POS -80.5 28.6", "HEADING 90",
                                                "CONFIG_FILE Config\\Multistage\\Demo.ini", "CONFIGURATION 0"};
    ASSERT_NE(simulation.CreateVessel({"Last", "Multistage", "", nullptr, &lastLines, "", nullptr}, error), nullptr)
        << error;
    simulation.RunFrame(0.02);
    EXPECT_EQ(Names(launchers.AfterFrame(simulation.world())), (std::vector<std::string>{"Later", "Last"}));
}

}  // namespace
}  // namespace padsim
