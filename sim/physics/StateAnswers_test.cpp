// The answers kept per state: the pitch made alone is the pitch of the
// whole attitude to the bit, and the heading and bank asked after it are
// made for the state the pitch was kept for, never left from another.

#include "StateAnswers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "Earth.h"
#include "Horizon.h"
#include "Linear.h"

namespace sim::physics {
namespace {

constexpr double kDegree = kPi / 180;

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

struct AttitudeCase {
    const char* name;
    VECTOR3 position;  // m from Earth's centre
    Attitude attitude;
};

// In this order each state differs from the one before in its position
// alone or in its rotation alone, so a kept answer left from the state
// before would show.
const AttitudeCase attitudeCases[] = {
    {"LevelFacingNorth", {kEarthRadius, 0, 0}, {0, 0, 0}},
    {"SameRotationElsewhere", {0.6 * kEarthRadius, 0.3 * kEarthRadius, 0.7 * kEarthRadius}, {0, 0, 0}},
    {"ClimbingEastBanked",
     {0.6 * kEarthRadius, 0.3 * kEarthRadius, 0.7 * kEarthRadius},
     {60 * kDegree, 90 * kDegree, 20 * kDegree}},
    {"NoseUp", {kEarthRadius + 2e3, 1e3, -4e3}, {90 * kDegree, 0, 0}},
    {"NoseDownBankedLeft", {kEarthRadius + 2e3, 1e3, -4e3}, {-35 * kDegree, 250 * kDegree, -40 * kDegree}},
    {"OverThePole", {0, kEarthRadius + 400e3, 0}, {10 * kDegree, 30 * kDegree, 5 * kDegree}},
};

TEST(StateAnswers, PitchAloneAndTheWholeAttitudeAreFreshComputationsToTheBit) {
    for (bool pitchFirst : {true, false}) {
        for (const AttitudeCase& c : attitudeCases) {
            SCOPED_TRACE(std::string(c.name) + (pitchFirst ? ", pitch asked first" : ", attitude asked first"));
            Vessel v;
            v.state.position = c.position;
            v.state.rotation = OrientationOf(c.attitude, HorizonAt(c.position));
            const Attitude fresh = AttitudeOf(v.state.rotation, HorizonAt(v.state.position));
            double pitch = 0;
            Attitude kept;
            if (pitchFirst) {
                pitch = PitchOfVessel(v);
                kept = AttitudeOfVessel(v);
            } else {
                kept = AttitudeOfVessel(v);
                pitch = PitchOfVessel(v);
            }
            EXPECT_EQ(Bits(pitch), Bits(fresh.pitch));
            EXPECT_EQ(Bits(kept.pitch), Bits(fresh.pitch));
            EXPECT_EQ(Bits(kept.heading), Bits(fresh.heading));
            EXPECT_EQ(Bits(kept.bank), Bits(fresh.bank));
        }
    }
}

}  // namespace
}  // namespace sim::physics
