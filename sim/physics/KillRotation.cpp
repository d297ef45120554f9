/*
 * Brakes a vessel's rotation by setting thruster levels, which the frame's integration then turns
 * into torque. Before the frame, each attitude group gets the share of its full angular
 * acceleration that lies along the wanted one; after it, the rotation is tested again. The state
 * carried between frames is navmodes[1] and the levels themselves.
 */
#include "KillRotation.h"

#include <algorithm>

#include "Linear.h"
#include "Propulsion.h"

namespace sim::physics {

namespace {

Thruster* FindThruster(Vessel& vessel, std::uint64_t id) {
    for (Thruster& t : vessel.thrusters) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

bool CanFire(const Vessel& vessel, const Thruster& t) {
    const Propellant* tank = FindPropellant(vessel, t.propellant);
    return tank && tank->mass > 0 && t.isp0 > 0 && t.maxThrust0 > 0;
}

void SetGroupLevel(Vessel& vessel, int group, double level) {
    for (std::uint64_t id : vessel.groups[group].thrusters) {
        if (Thruster* t = FindThruster(vessel, id)) t->level = level;
    }
}

void SwitchOff(Vessel& vessel) {
    vessel.navmodes[1] = false;
    // Relies on the attitude groups being numbered consecutively from pitch-up to bank-right.
    for (int g = THGROUP_ATT_PITCHUP; g <= THGROUP_ATT_BANKRIGHT; ++g) SetGroupLevel(vessel, g, 0);
}

// Half the rotation is taken out per frame at most: the groups of one
// vessel need not act on one axis each, and a partial step converges for
// any arrangement that can turn the vessel at all.
constexpr double kGain = 0.5;

}  // namespace

void KillRotationBeforeFrame(Vessel& vessel, double pressure, double dt) {
    if (!vessel.navmodes[1]) return;
    const VECTOR3& w = vessel.state.angularVelocity;
    if (Norm(w) < kKillRotationLimit) {
        SwitchOff(vessel);
        return;
    }
    if (dt <= 0) return;
    const double mass = TotalMass(vessel);
    const VECTOR3 inertia{mass * vessel.pmi.x, mass * vessel.pmi.y, mass * vessel.pmi.z};
    if (inertia.x <= 0 || inertia.y <= 0 || inertia.z <= 0) return;
    const VECTOR3 wanted = w * (-kGain / dt);  // angular acceleration, rad/s²
    for (int g = THGROUP_ATT_PITCHUP; g <= THGROUP_ATT_BANKRIGHT; ++g) {
        VECTOR3 torque{};
        for (std::uint64_t id : vessel.groups[g].thrusters) {
            const Thruster* t = FindThruster(vessel, id);
            // Thrusters on an empty tank add no torque; a group of only such thrusters gets level
            // 0.
            if (!t || !CanFire(vessel, *t)) continue;
            torque += crossp(t->pos, Unit(t->dir) * MaxThrustAt(*t, pressure));
        }
        const VECTOR3 acceleration{torque.x / inertia.x, torque.y / inertia.y, torque.z / inertia.z};
        const double full = dotp(acceleration, acceleration);
        // Projection of the wanted acceleration on the group's own. Turning at 0.1 rad/s with dt
        // 0.1 s, -0.5 rad/s² is wanted: a group giving -2 fires at 0.25, its opposite clamps to 0.
        const double level = full > 0 ? std::clamp(dotp(wanted, acceleration) / full, 0.0, 1.0) : 0.0;
        SetGroupLevel(vessel, g, level);
    }
}

void KillRotationAfterFrame(Vessel& vessel) {
    // Testing the mode first leaves the attitude levels alone on a vessel that is not using it.
    if (vessel.navmodes[1] && Norm(vessel.state.angularVelocity) < kKillRotationLimit) SwitchOff(vessel);
}

}  // namespace sim::physics
