#include "Aerodynamics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FlightTestWorld.h"
#include "Linear.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

double FlatPlateLift(double aoa) { return 2 * kPi * aoa; }

// Drag along each axis against the airspeed's component there, with the
// +z or -z coefficient by the sign of vz; lift over crossSections.y across
// the airspeed in the y-z plane, with its induced drag. Forces to 1e-9 N.
TEST(Aerodynamics, DragAndLiftOfTheAirspeed) {
    Vessel v;
    v.cwZPositive = 0.2;
    v.cwZNegative = 0.5;
    v.cwX = 1.0;
    v.cwY = 0.8;
    v.crossSections = VECTOR3{2, 10, 3};
    const double rho = 1.2;
    const struct {
        const char* name;
        VECTOR3 airspeed;
        bool lift;
        VECTOR3 force;
    } cases[] = {
        {"forward", {0, 0, 50}, false, {0, 0, -0.5 * rho * 2500 * 0.2 * 3}},
        {"backward", {0, 0, -50}, false, {0, 0, 0.5 * rho * 2500 * 0.5 * 3}},
        {"sideways and down", {10, -20, 0}, false, {-0.5 * rho * 100 * 1.0 * 2, 0.5 * rho * 400 * 0.8 * 10, 0}},
        // aoa 0: no lift, no induced drag.
        {"forward with a wing", {0, 0, 50}, true, {0, 0, -0.5 * rho * 2500 * 0.2 * 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        v.liftFunction = c.lift ? FlatPlateLift : nullptr;
        const VECTOR3 f = AerodynamicForce(v, c.airspeed, rho);
        EXPECT_LT(Norm(f - c.force), 1e-9);
    }

    // At an angle of attack of 5° the lift stands across the airflow, up
    // and a little forward; the induced drag lies along it.
    v.liftFunction = FlatPlateLift;
    v.wingAspect = 6;
    v.wingEffectiveness = 0.8;
    const double aoa = 5 * kDegree, speed = 80;
    const VECTOR3 airspeed{0, -speed * std::sin(aoa), speed * std::cos(aoa)};
    const VECTOR3 total = AerodynamicForce(v, airspeed, rho);
    Vessel wingless = v;
    wingless.liftFunction = nullptr;
    const VECTOR3 parasitic = AerodynamicForce(wingless, airspeed, rho);
    const VECTOR3 aero = total - parasitic;
    const double q = 0.5 * rho * speed * speed;
    const double cl = FlatPlateLift(aoa);
    const VECTOR3 across{0, std::cos(aoa), std::sin(aoa)};
    const VECTOR3 along = Unit(airspeed);
    EXPECT_NEAR(dotp(aero, across), q * 10 * cl, 1e-6);
    EXPECT_NEAR(dotp(aero, along), -q * 10 * cl * cl / (kPi * 6 * 0.8), 1e-6);
}

// The angles and vectors of the airspeed as the host reports them, for a
// vessel heading north, level: AOA positive with the air from below, slip
// positive with the air from the -x side; the horizon vector in east, up,
// north, where the vessel's +x (its right) points east. Air from straight
// behind is ±180°, either sign.
TEST(Aerodynamics, AirspeedQueries) {
    const struct {
        const char* name;
        VECTOR3 vesselAirspeed;
        double aoa, slip;
        VECTOR3 horizon;
    } cases[] = {
        {"straight ahead", {0, 0, 100}, 0, 0, {0, 0, 100}},
        {"sinking", {0, -10, 100}, std::atan2(10, 100), 0, {0, -10, 100}},
        {"drifting toward +x", {5, 0, 100}, 0, std::atan2(5, 100), {5, 0, 100}},
        {"backward", {0, 0, -30}, std::atan2(0, -30), std::atan2(0, -30), {0, 0, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("v");
        w.Fly(v, 0.3, 0.2, 2000);
        v.state.velocity += Mul(v.state.rotation, c.vesselAirspeed);
        const VESSEL q = w.Query(v);
        VECTOR3 horizon, airspeed;
        q.GetHorizonAirspeedVector(horizon);
        q.GetAirspeedVector(airspeed);
        EXPECT_LT(Norm(airspeed - c.vesselAirspeed), 1e-9);
        EXPECT_LT(Norm(horizon - c.horizon), 1e-9);
        EXPECT_NEAR(std::remainder(q.GetAOA() - c.aoa, 2 * kPi), 0, 1e-12);
        EXPECT_NEAR(std::remainder(q.GetSlipAngle() - c.slip, 2 * kPi), 0, 1e-12);
        EXPECT_NEAR(q.GetAirspeed(), Norm(c.vesselAirspeed), 1e-9);
        EXPECT_NEAR(q.GetDynPressure(), 0.5 * q.GetAtmDensity() * dotp(c.vesselAirspeed, c.vesselAirspeed), 1e-9);
    }
}

// Rotational drag slows a spin in air, relative to the turning air, and
// not at all in vacuum.
TEST(Aerodynamics, RotationalDragDampsTheSpinInAir) {
    const struct {
        const char* name;
        double altitude;
        bool damped;
    } cases[] = {{"low", 1000, true}, {"above the air", 1100e3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("v", 100);
        v.size = 3;
        v.crossSections = VECTOR3{0, 0, 0};
        v.rotDrag = VECTOR3{1, 1, 1};
        w.Fly(v, 0, 0, c.altitude, {0, 0, 200});
        v.state.angularVelocity = VECTOR3{0, 0, 1};
        w.Run(2.0);
        if (c.damped) {
            EXPECT_LT(v.state.angularVelocity.z, 0.5);
        } else {
            EXPECT_NEAR(v.state.angularVelocity.z, 1, 1e-12);
        }
    }
}

}  // namespace
}  // namespace sim::physics
