/*
 * Works out the force, torque and propellant use of a vessel's thrusters over one step.
 * RunThrusters sums what the firing thrusters ask of each tank, then scales their push by the
 * fraction the tank can supply. Fires is the test it shares with AnyThrusterFires, so both agree
 * on which thrusters count.
 */
#include "Propulsion.h"

#include <algorithm>
#include <cmath>

#include "Linear.h"

namespace sim::physics {

double TotalMass(const Vessel& vessel) {
    double mass = vessel.emptyMass;
    for (const Propellant& p : vessel.propellants) mass += std::max(0.0, p.mass);
    return mass;
}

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

bool Fires(const Thruster& t) { return Level(t) > 0 && t.maxThrust0 > 0 && t.isp0 > 0; }

// Isp is in m/s, so N over isp is kg/s: 5000 N at 1000 burns 5. Ambient pressure lowers the thrust
// but not this flow.
double MassFlow(const Thruster& t, const Propellant& p) {
    const double efficiency = p.efficiency > 0 ? p.efficiency : 1.0;
    return Level(t) * t.maxThrust0 / (t.isp0 * efficiency);
}
}  // namespace

Thrust RunThrusters(Vessel& vessel, double pressure, double h, bool draw) {
    Thrust out;
    // Tank by tank, so that thrusters sharing one share its last drops.
    for (Propellant& tank : vessel.propellants) {
        if (tank.mass <= 0) continue;
        double demand = 0;
        for (const Thruster& t : vessel.thrusters) {
            if (t.propellant == tank.id && Fires(t)) demand += MassFlow(t, tank) * h;
        }
        if (demand <= 0) continue;
        // With 1.25 kg left and 5 kg asked, share is 0.25: a 5000 N thruster counts as 1250 N
        // averaged over the step.
        const double share = demand > tank.mass ? tank.mass / demand : 1.0;
        for (const Thruster& t : vessel.thrusters) {
            if (t.propellant != tank.id || !Fires(t)) continue;
            const VECTOR3 direction = Unit(t.dir);
            const VECTOR3 force = direction * (Level(t) * MaxThrustAt(t, pressure) * share);
            out.force += force;
            out.torque += crossp(t.pos, force);
        }
        const double used = std::min(tank.mass, demand * share);
        out.propellantUsed += used;
        // A drained tank is set to exactly 0, since a rounding remainder would still count as fuel
        // in AnyThrusterFires.
        if (draw) tank.mass = share < 1.0 ? 0.0 : tank.mass - used;
    }
    return out;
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
