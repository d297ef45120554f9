#pragma once
// Parts added to a vessel filled in directly (tests and benchmarks of the
// flight model), each with the next id of the world.

#include <cstdint>

#include "World.h"

namespace sim::physics {

// A thruster at `pos` firing along `dir` (vessel frame, m), of `thrust` (N)
// and `isp` (m/s) in vacuum, fed from the tank with id `tank` (0: none).
inline Thruster& AddThruster(World& world, Vessel& v, VECTOR3 pos, VECTOR3 dir, double thrust, double isp,
                             std::uint64_t tank) {
    Thruster t;
    t.id = world.nextId++;
    t.pos = pos;
    t.dir = dir;
    t.maxThrust0 = thrust;
    t.isp0 = isp;
    t.propellant = tank;
    v.thrusters.push_back(t);
    return v.thrusters.back();
}

}  // namespace sim::physics
