#pragma once
// The thrusters that push in one frame of a vessel, found once per frame
// and then run for every substep. Between the module calls before and after
// a frame nothing changes a thruster's level, direction or tank, so what
// RunThrusters would find again in each substep (which thrusters fire,
// their unit directions and mass flows) is found once here; only the tanks'
// masses and the air change within the frame.

#include <vector>

#include "OrbiterTypes.h"
#include "Propulsion.h"
#include "World.h"

namespace sim::physics {

struct FiringThruster {
    const Thruster* thruster = nullptr;
    VECTOR3 direction{};  // vessel frame, unit
    double level = 0;     // 0..1
    double massFlow = 0;  // kg/s at its level
};

// The firing thrusters of one tank, in the vessel's order of thrusters.
//
// Each thruster's thrust falls linearly with the pressure until its isp
// reaches 0 (IspAt), so below the lowest pressure at which one of them
// would (p × fall < 1), the tank's thrusters together push with
// force0 - forceSlope × p and turn with torque0 - torqueSlope × p (vessel
// frame, N and N m, times the tank's share): one product per tank and
// substep, however many thrusters it feeds. Above it each thruster is
// taken on its own.
struct FiringTank {
    Propellant* tank = nullptr;
    int first = 0;  // index into FiringThrusters::thrusters
    int count = 0;
    VECTOR3 force0{}, forceSlope{};    // N, N/Pa
    VECTOR3 torque0{}, torqueSlope{};  // N m, N m/Pa
    double fall = 0;                   // 1/Pa, the steepest fall of thrust with pressure among its thrusters
};

// Tanks in the vessel's order of resources: the sums come out in the order
// RunThrusters has always added them, to the bit.
struct FiringThrusters {
    std::vector<FiringThruster> thrusters;
    std::vector<FiringTank> tanks;
    // The vessel's thrusters that fire, in its order: each tank looks
    // through these alone, not through every thruster of the vessel (a
    // launcher's attitude thrusters are mostly out).
    std::vector<const Thruster*> lit;
};

// Fills the table for the vessel as it is now; the table keeps its storage
// from frame to frame, so a frame allocates nothing once it has grown.
void SearchFiringThrusters(Vessel& vessel, FiringThrusters& table);

// Most bodies of a frame have no thrusters at all (released parts): their
// empty table without a call.
inline void FindFiringThrusters(Vessel& vessel, FiringThrusters& table) {
    if (!vessel.thrusters.empty()) {
        SearchFiringThrusters(vessel, table);
        return;
    }
    table.thrusters.clear();
    table.tanks.clear();
    table.lit.clear();
}

// RunThrusters over the table: the same force, torque and propellant, to
// the rounding of the sums.
Thrust RunFiringThrusters(const FiringThrusters& table, double pressure, double h, bool draw);

// Takes from the tanks what RunFiringThrusters(table, pressure, h, true)
// takes: the draw of a step whose thrust is already known.
void DrawFiringThrusters(const FiringThrusters& table, double h);

// Whether any thruster of the table pushes: AnyThrusterFires.
// Inline: every body's every frame asks it, most of them of an empty table.
inline bool AnyFires(const FiringThrusters& table) {
    for (const FiringTank& group : table.tanks) {
        if (group.tank->mass > 0) return true;
    }
    return false;
}

}  // namespace sim::physics
