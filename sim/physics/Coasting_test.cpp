// A body that no thruster pushes coasts: the flight model skips its
// thrust, its tank draw and (airless) its drag. Against a twin kept on the
// full step by a thruster that fires and pushes nothing (its flow rounds
// to 0), the coasting body flies to the bit, and when a thruster of its
// own lights up it leaves the coast and flies as the twin does.

#include <gtest/gtest.h>

#include "FlightTestWorld.h"
#include "Linear.h"
#include "SameBits.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

bool SameFlight(const FlightState& a, const FlightState& b) {
    return a.status == b.status && SameBits(a.position, b.position) && SameBits(a.velocity, b.velocity) &&
           SameBits(a.rotation, b.rotation) && SameBits(a.angularVelocity, b.angularVelocity);
}

TEST(Coasting, FliesAsTheFullStepAndLeavesTheCoastWhenAThrusterLights) {
    const struct {
        const char* name;
        double altitude;          // m
        VECTOR3 horizonVelocity;  // east, up, north; m/s
        double dt;                // s
    } cases[] = {
        {"in orbit, in the thin air", 400e3, {7670, 0, 0}, 0.02},
        {"in orbit, above the air", 2000e3, {6900, 0, 0}, 0.02},
        {"falling through the air", 30e3, {500, -300, 0}, 0.02},
        // Near the ground the contact substeps run; the body lands or hits.
        {"falling onto the ground", 15, {0, -20, 0}, 0.02},
        {"long frames, many substeps", 60e3, {2000, 100, 0}, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel* twins[2] = {&w.AddVessel("coasting", 1200), &w.AddVessel("full step", 1200)};
        for (Vessel* v : twins) {
            v->pmi = VECTOR3{2, 2, 1};
            v->crossSections = VECTOR3{3, 3, 1.5};
            const std::uint64_t tank = w.AddTank(*v, 300);
            // Off the centre: lit, it turns the body as well.
            w.AddThruster(*v, {0.1, 0, -2}, {0, 0, 1}, 30000, 3000, tank);
            w.Fly(*v, -80 * kDegree, 28 * kDegree, c.altitude, c.horizonVelocity, Attitude{0.3, 0.8, 0.1});
            v->state.angularVelocity += VECTOR3{0.01, -0.02, 0.03};
        }
        // The twin's null thruster fires on a tank of its own from the
        // start and never runs it down: it pushes with exact zeros. The
        // coasting body carries the same tank, with nothing on it.
        w.AddTank(*twins[0], 1);
        const std::uint64_t null = w.AddTank(*twins[1], 1);
        Thruster& pushesNothing = w.AddThruster(*twins[1], {0, 0, 0}, {0, 0, 1}, 1e-300, 1e300, null);
        pushesNothing.level = 1;

        const int lightAt = 20, outAt = 40;
        for (int frame = 0; frame < 60; ++frame) {
            const double level = frame >= lightAt && frame < outAt ? 1.0 : 0.0;
            for (Vessel* v : twins) v->thrusters[0].level = level;
            w.RunFrame(c.dt);
            ASSERT_TRUE(SameFlight(twins[0]->state, twins[1]->state)) << "frame " << frame;
            ASSERT_TRUE(SameBits(twins[0]->propellants[0].mass, twins[1]->propellants[0].mass)) << "frame " << frame;
            ASSERT_TRUE(SameBits(twins[0]->loads.push, twins[1]->loads.push)) << "frame " << frame;
            ASSERT_TRUE(SameBits(twins[0]->loads.thrustGain, twins[1]->loads.thrustGain)) << "frame " << frame;
            if (twins[0]->state.status != FlightStatus::Flying) break;
        }
        EXPECT_EQ(twins[1]->propellants[1].mass, 1) << "the twin's null thruster drew nothing";
        if (twins[0]->state.status == FlightStatus::Flying) {
            EXPECT_LT(twins[0]->propellants[0].mass, 300) << "the engine burnt while lit";
        }
    }
}

}  // namespace
}  // namespace sim::physics
