// The README's main command as a test: the demo launcher on its pad, P
// pressed one second in, flown to orbit by its guidance file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FlightTestHost.h"
#include "Orbit.h"
#include "OrbiterKeys.h"

namespace multistage {

namespace {

using flight_test::LauncherFlight;
using flight_test::TestHost;

TEST(DemoFlight, PayloadReachesOrbit) {
    TestHost host;  // the working directory, for the demo's telemetry file
    const flight_test::WorkingDirectory inHost(host.root());
    {
        LauncherFlight flight(PADSIM_EXAMPLES_DIR, std::string(PADSIM_EXAMPLES_DIR) + "/Scenarios/DemoPad.scn");
        ASSERT_TRUE(flight.loaded());
        flight.Key(1.0, OAPI_KEY_P);
        flight.RunUntil(600.0, 0.02);

        sim::Vessel* satellite = flight.Find("DemoSat");
        ASSERT_NE(satellite, nullptr);
        const sim::physics::Apsides orbit = sim::physics::ApsidesOf(*satellite);
        EXPECT_TRUE(orbit.bound);
        EXPECT_GT(orbit.periapsisAltitude, 150e3);
        EXPECT_EQ(flight.world().focus, satellite->id);

        // Cut off at the guidance file's target of 300 km above the 6378 km
        // sphere, not at the default 35736 km.
        MultistageVessel& launcher = flight.Launcher("DemoLauncher");
        const sim::physics::Apsides stage = sim::physics::ApsidesOf(*flight.Find("DemoLauncher"));
        EXPECT_GT(stage.apoapsisAltitude, 300e3 + 7e3);
        EXPECT_LT(stage.apoapsisAltitude, 330e3);
        EXPECT_EQ(launcher.GetEngineLevel(ENGINE_MAIN), 0.0);
        EXPECT_EQ(launcher.autopilot.programmes, 0);
        EXPECT_GT(launcher.GetPropellantMass(launcher.stages[1].tank), 0.0);

        const std::vector<std::string> released{"Demo\\DemoBooster_1", "Demo\\DemoBooster_2",  "Demo\\DemoBooster_3",
                                                "Demo\\DemoBooster_4", "Demo\\DemoFairing_1",  "Demo\\DemoFairing_2",
                                                "Demo\\DemoStage1",    "Demo\\DemoInterstage", "DemoSat"};
        EXPECT_EQ(flight.CreatedVessels(), released);
    }
}

}  // namespace

}  // namespace multistage
