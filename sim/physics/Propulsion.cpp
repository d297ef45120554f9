#include "Propulsion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "FiringThrusters.h"
#include "Linear.h"

namespace sim::physics {

Propellant* FindPropellant(Vessel& vessel, std::uint64_t id) {
    if (id == 0) return nullptr;
    for (Propellant& p : vessel.propellants) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const Propellant* FindPropellant(const Vessel& vessel, std::uint64_t id) {
    return FindPropellant(const_cast<Vessel&>(vessel), id);
}

double IspAt(const Thruster& t, double pressure) {
    if (t.ispRef <= 0 || t.pRef <= 0) return t.isp0;
    // Linear in pressure: 3000 in vacuum and 2500 at a pRef of 100000 give 2750 at 50000. Far
    // above pRef the line would cross zero, hence the floor.
    return std::max(0.0, t.isp0 - (t.isp0 - t.ispRef) * pressure / t.pRef);
}

double MaxThrustAt(const Thruster& t, double pressure) {
    if (t.isp0 <= 0) return 0;
    return t.maxThrust0 * IspAt(t, pressure) / t.isp0;
}

namespace {
double Level(const Thruster& t) { return std::clamp(t.level, 0.0, 1.0); }

// Level(t) > 0 exactly when t.level > 0: the clamp keeps a positive level
// positive and leaves a NaN, which is not.
bool Fires(const Thruster& t) { return t.level > 0 && t.maxThrust0 > 0 && t.isp0 > 0; }

}  // namespace

// A thruster's thrust at pressure p is full × (1 - fall × p), full its
// vacuum thrust at its level (N), fall (1/Pa) what IspAt takes off; a
// tank's sums are kept in locals while its thrusters are placed.
void SearchFiringThrusters(Vessel& vessel, FiringThrusters& table) {
    table.thrusters.clear();
    table.tanks.clear();
    table.lit.clear();
    if (vessel.thrusters.empty()) return;
    // Room for all of the vessel's thrusters at once, the first time it is
    // built (a launcher's first frame on the pad), not as they light up.
    table.thrusters.reserve(vessel.thrusters.size());
    table.tanks.reserve(vessel.propellants.size());
    table.lit.reserve(vessel.thrusters.size());
    // Most bodies of a frame fire nothing (released parts, spent stages,
    // wrecks): one pass over the thrusters tells, without the search of
    // every tank's.
    for (const Thruster& t : vessel.thrusters) {
        if (Fires(t)) table.lit.push_back(&t);
    }
    if (table.lit.empty()) return;
    for (Propellant& tank : vessel.propellants) {
        const int first = static_cast<int>(table.thrusters.size());
        const double efficiency = tank.efficiency > 0 ? tank.efficiency : 1.0;
        VECTOR3 force0{}, forceSlope{}, torque0{}, torqueSlope{};
        double steepest = 0;
        for (const Thruster* lit : table.lit) {
            const Thruster& t = *lit;
            if (t.propellant != tank.id) continue;
            const double level = Level(t);
            // Most directions are given as unit vectors, which Unit would
            // return as they are, to the bit: the square root and division
            // are spent only on the others.
            const VECTOR3 direction = dotp(t.dir, t.dir) == 1.0 ? t.dir : Unit(t.dir);
            table.thrusters.push_back({&t, direction, level, level * t.maxThrust0 / (t.isp0 * efficiency)});
            const VECTOR3 full = direction * (level * t.maxThrust0);
            const VECTOR3 torque = crossp(t.pos, full);
            force0 += full;
            torque0 += torque;
            if (t.ispRef > 0 && t.pRef > 0) {
                const double fall = (t.isp0 - t.ispRef) / (t.isp0 * t.pRef);
                forceSlope += full * fall;
                torqueSlope += torque * fall;
                steepest = std::max(steepest, fall);
            }
        }
        const int count = static_cast<int>(table.thrusters.size()) - first;
        if (count > 0) table.tanks.push_back({&tank, first, count, force0, forceSlope, torque0, torqueSlope, steepest});
    }
}

namespace {

// What one tank gives its thrusters over h seconds: the share of their
// demand it can meet (1 unless it runs dry within the step) and the
// propellant that takes.
struct TankDraw {
    double share = 0;  // 0 when the tank gives nothing
    double used = 0;   // kg
};

TankDraw DrawOf(const FiringThrusters& table, const FiringTank& group, double h) {
    TankDraw draw;
    const Propellant& tank = *group.tank;
    if (tank.mass <= 0) return draw;
    const FiringThruster* begin = table.thrusters.data() + group.first;
    const FiringThruster* end = begin + group.count;
    double demand = 0;
    for (const FiringThruster* f = begin; f != end; ++f) demand += f->massFlow * h;
    if (demand <= 0) return draw;
    draw.share = demand > tank.mass ? tank.mass / demand : 1.0;
    draw.used = std::min(tank.mass, demand * draw.share);
    return draw;
}

void Take(Propellant& tank, const TankDraw& draw) { tank.mass = draw.share < 1.0 ? 0.0 : tank.mass - draw.used; }

}  // namespace

Thrust RunFiringThrusters(const FiringThrusters& table, double pressure, double h, bool draw) {
    Thrust out;
    // Tank by tank, so that thrusters sharing one share its last drops.
    for (const FiringTank& group : table.tanks) {
        const TankDraw tankDraw = DrawOf(table, group, h);
        if (tankDraw.share <= 0) continue;
        if (pressure * group.fall < 1) {
            out.force += (group.force0 - group.forceSlope * pressure) * tankDraw.share;
            out.torque += (group.torque0 - group.torqueSlope * pressure) * tankDraw.share;
        } else {
            const FiringThruster* begin = table.thrusters.data() + group.first;
            const FiringThruster* end = begin + group.count;
            for (const FiringThruster* f = begin; f != end; ++f) {
                const VECTOR3 force = f->direction * (f->level * MaxThrustAt(*f->thruster, pressure) * tankDraw.share);
                out.force += force;
                out.torque += crossp(f->thruster->pos, force);
            }
        }
        out.propellantUsed += tankDraw.used;
        if (draw) Take(*group.tank, tankDraw);
    }
    return out;
}

void DrawFiringThrusters(const FiringThrusters& table, double h) {
    for (const FiringTank& group : table.tanks) {
        const TankDraw tankDraw = DrawOf(table, group, h);
        if (tankDraw.share > 0) Take(*group.tank, tankDraw);
    }
}

Thrust RunThrusters(Vessel& vessel, double pressure, double h, bool draw) {
    // The tools ask this beside the frames; one table for the process keeps
    // their calls free of allocation too.
    static FiringThrusters table;
    FindFiringThrusters(vessel, table);
    return RunFiringThrusters(table, pressure, h, draw);
}

bool AnyThrusterFires(const Vessel& vessel) {
    for (const Thruster& t : vessel.thrusters) {
        if (!Fires(t)) continue;
        const Propellant* tank = FindPropellant(vessel, t.propellant);
        if (tank != nullptr && tank->mass > 0) return true;
    }
    return false;
}

}  // namespace sim::physics
