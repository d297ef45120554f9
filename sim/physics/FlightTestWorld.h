#pragma once
// Worlds for the flight model's tests: vessels filled in directly, frames
// run through IntegrateFrame, the host calls asked through a plain VESSEL.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Earth.h"
#include "GroundContact.h"
#include "Horizon.h"
#include "Physics.h"
#include "VesselAPI.h"
#include "VesselParts.h"
#include "World.h"
#include "api/Handles.h"
#include "test_support/WarningCheck.h"

namespace sim::physics::flight_world {

constexpr double kDegree = kPi / 180.0;

// Flying at a place and altitude (m), moving with the ground plus an extra
// velocity in horizon components (east, up, north; m/s), with an attitude.
// Longitude and latitude in rad.
inline void Fly(const World& world, Vessel& v, double longitude, double latitude, double altitude,
                VECTOR3 horizonVelocity = {}, Attitude attitude = {}) {
    FlightState& s = v.state;
    s.status = FlightStatus::Flying;
    s.position = SurfacePoint(longitude, latitude, kEarthRadius + altitude, EarthAngle(world, world.simTime));
    const HorizonFrame h = HorizonAt(s.position);
    s.velocity = CorotatingVelocity(s.position) + h.east * horizonVelocity.x + h.up * horizonVelocity.y +
                 h.north * horizonVelocity.z;
    s.rotation = OrientationOf(attitude, h);
    s.angularVelocity = EarthRotationInVessel(s.rotation);  // turning with the ground, as the air does
}

class FlightTestWorld {
public:
    FlightTestWorld() = default;
    FlightTestWorld(const FlightTestWorld&) = delete;
    FlightTestWorld& operator=(const FlightTestWorld&) = delete;

    Vessel& AddVessel(const std::string& name, double emptyMass = 1000) {
        auto v = std::make_unique<Vessel>();
        v->id = world.nextId++;
        v->name = name;
        v->emptyMass = emptyMass;
        world.vessels.push_back(std::move(v));
        return *world.vessels.back();
    }

    // A body the air does not push (no cross-sections), with its principal
    // moments of inertia (m^2): for contact and rotation alone.
    Vessel& AddAirlessBody(const std::string& name, double emptyMass, VECTOR3 pmi) {
        Vessel& v = AddVessel(name, emptyMass);
        v.crossSections = VECTOR3{0, 0, 0};
        v.pmi = pmi;
        return v;
    }

    std::uint64_t AddTank(Vessel& v, double mass) {
        Propellant p;
        p.id = world.nextId++;
        p.maxMass = p.mass = mass;
        v.propellants.push_back(p);
        return p.id;
    }

    Thruster& AddThruster(Vessel& v, VECTOR3 pos, VECTOR3 dir, double thrust, double isp, std::uint64_t tank) {
        return physics::AddThruster(world, v, pos, dir, thrust, isp, tank);
    }

    void Group(Vessel& v, int group, std::uint64_t thruster) { v.groups[group].thrusters.push_back(thruster); }

    void SetGroupLevel(Vessel& v, int group, double level) {
        for (std::uint64_t id : v.groups[group].thrusters) {
            for (Thruster& t : v.thrusters) {
                if (t.id == id) t.level = level;
            }
        }
    }

    void Fly(Vessel& v, double longitude, double latitude, double altitude, VECTOR3 horizonVelocity = {},
             Attitude attitude = {}) {
        flight_world::Fly(world, v, longitude, latitude, altitude, horizonVelocity, attitude);
    }

    void RunFrame(double dt) {
        IntegrateFrame(world, dt);
        world.simTime += dt;
    }

    // Frames of dt until the time has passed, or until done() holds.
    template <class Done>
    void RunUntil(double seconds, double dt, Done done) {
        const double end = world.simTime + seconds;
        while (world.simTime < end - 1e-9 && !done()) RunFrame(std::fmin(dt, end - world.simTime));
    }
    void Run(double seconds, double dt = 0.02) {
        RunUntil(seconds, dt, [] { return false; });
    }

    // The host calls' view of a vessel.
    VESSEL Query(const Vessel& v) const { return VESSEL(HandleOf(world, v)); }

    int Count(EventKind kind) const {
        int n = 0;
        for (const Event& e : world.events) n += e.kind == kind;
        return n;
    }
    const Event* Last(EventKind kind) const {
        for (auto it = world.events.rbegin(); it != world.events.rend(); ++it) {
            if (it->kind == kind) return &*it;
        }
        return nullptr;
    }

    // A warning the test did not expect is a fault of the test or of the model.
    void ExpectWarning(const std::string& part) { warnings.Expect(part); }

    World world;
    ActiveWorldScope active{world};
    test_support::WarningCheck warnings{world};  // after the world: checks it while it stands
};

// The 12 attitude thrusters of the launcher's table (slot, position,
// direction, group), 1000 N each from one tank.
inline void AddLauncherAttitudeThrusters(FlightTestWorld& w, Vessel& v, double thrust = 1000) {
    struct Slot {
        VECTOR3 pos, dir;
        int group;
    };
    const Slot slots[12] = {
        {{0, 0, 1}, {0, 1, 0}, 3}, {{0, 0, -1}, {0, -1, 0}, 3}, {{0, 0, 1}, {0, -1, 0}, 4}, {{0, 0, -1}, {0, 1, 0}, 4},
        {{1, 0, 0}, {0, 1, 0}, 7}, {{-1, 0, 0}, {0, -1, 0}, 7}, {{1, 0, 0}, {0, -1, 0}, 8}, {{-1, 0, 0}, {0, 1, 0}, 8},
        {{0, 0, 1}, {1, 0, 0}, 6}, {{0, 0, -1}, {-1, 0, 0}, 6}, {{0, 0, 1}, {-1, 0, 0}, 5}, {{0, 0, -1}, {1, 0, 0}, 5},
    };
    const std::uint64_t tank = w.AddTank(v, 100);
    for (const Slot& s : slots) w.Group(v, s.group, w.AddThruster(v, s.pos, s.dir, thrust, 1e9, tank).id);
}

}  // namespace sim::physics::flight_world
