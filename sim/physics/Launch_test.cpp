#include <gtest/gtest.h>

#include <cmath>

#include "FlightTestWorld.h"
#include "Orbit.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

// A launcher from a pad at latitude φ, steered due east (heading 90° of
// the local horizon) through the air, pitching over as it climbs and cut
// off once its periapsis is above 100 km: the orbit's inclination is |φ|
// within 0.5°.
TEST(Launch, DueEastReachesTheInclinationOfTheLatitude) {
    const double latitudes[] = {0, 28.5, -35, 51.6};
    for (double latitude : latitudes) {
        SCOPED_TRACE(latitude);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("launcher", 10000);
        v.touchdownPoints = {VECTOR3{0, 5, -10}, {5, 0, -10}, {-5, 0, -10}};
        v.pmi = VECTOR3{100, 100, 2};
        v.cwZPositive = 0.3;
        v.crossSections = VECTOR3{40, 40, 7};
        const std::uint64_t tank = w.AddTank(v, 90000);
        Thruster& engine = w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, 1.4e6, 4500, tank);
        engine.level = 1;
        PlaceLanded(w.world, v, -1.0, latitude * kDegree, 0);
        const VESSEL q = w.Query(v);
        while (ApsidesOf(v).periapsisAltitude < 100e3) {
            ASSERT_GT(v.propellants[0].mass, 0);
            ASSERT_NE(v.state.status, FlightStatus::Crashed);
            if (v.state.status == FlightStatus::Flying) {
                // Straight up for 10 s, then over toward the horizon, flat from 120 km.
                const double climb = std::fmax(0.0, 1 - std::pow(q.GetAltitude() / 120e3, 0.7));
                const double pitch = w.world.simTime < 10 ? 90.0 : 90.0 * climb;
                v.state.rotation = OrientationOf({pitch * kDegree, 90 * kDegree, 0}, HorizonAt(v.state.position));
                v.state.angularVelocity = VECTOR3{};
            }
            w.RunFrame(0.02);
        }
        engine.level = 0;
        EXPECT_NEAR(ElementsOf(v.state.position, v.state.velocity).i, std::fabs(latitude) * kDegree, 0.5 * kDegree);
    }
}

}  // namespace
}  // namespace sim::physics
