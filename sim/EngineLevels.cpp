/*
 * Reads and sets thruster levels by group, looking up each thruster id of the group in the
 * vessel's index. An id that is not found is passed over. A group type out of range changes
 * nothing on a set and reads as 0.
 */
#include "EngineLevels.h"

#include <algorithm>

namespace sim {

void SetGroupLevel(Vessel& vessel, int groupType, double level) {
    if (groupType < 0 || groupType >= THGROUP_COUNT) return;
    level = std::clamp(level, 0.0, 1.0);
    for (std::uint64_t id : vessel.groups[groupType].thrusters) {
        if (Thruster* t = vessel.thrusterIndex.Find(vessel.thrusters, id)) t->level = level;
    }
}

double GroupLevel(const Vessel& vessel, int groupType) {
    if (groupType < 0 || groupType >= THGROUP_COUNT) return 0;
    const auto& ids = vessel.groups[groupType].thrusters;
    // Without this an empty group would give 0 / 0, which is NaN.
    if (ids.empty()) return 0;
    double sum = 0;
    for (std::uint64_t id : ids) {
        if (const Thruster* t = vessel.thrusterIndex.Find(vessel.thrusters, id)) sum += t->level;
    }
    return sum / static_cast<double>(ids.size());
}

double GroupMaxThrust(const Vessel& vessel, int groupType) {
    if (groupType < 0 || groupType >= THGROUP_COUNT) return 0;
    double sum = 0;
    for (std::uint64_t id : vessel.groups[groupType].thrusters) {
        if (const Thruster* t = vessel.thrusterIndex.Find(vessel.thrusters, id)) sum += t->maxThrust0;
    }
    return sum;
}

}  // namespace sim
