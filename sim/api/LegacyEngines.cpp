/*
 * Turns an engine type and a thrust into ordinary thrusters and groups on the vessel. A
 * declaration is mapped to a range of group types, and each group is then created from a fixed
 * layout, re-rated in place or released, depending on the thrust and on who owns the group.
 * Ownership rests on the group's implicit flag: only flagged groups are re-rated, relinked or
 * released. Groups refer to thrusters by id, so each change goes through the vessel's thruster
 * index.
 */
#include "LegacyEngines.h"

#include <algorithm>
#include <span>

#include "DeclaredParts.h"

namespace sim {

namespace {

struct ImplicitThruster {
    VECTOR3 pos;  // vessel frame, m
    VECTOR3 dir;  // vessel frame, unit
};

constexpr ImplicitThruster MainThruster[] = {{{0, 0, 0}, {0, 0, 1}}};
constexpr ImplicitThruster RetroThruster[] = {{{0, 0, 0}, {0, 0, -1}}};
constexpr ImplicitThruster HoverThruster[] = {{{0, 0, 0}, {0, 1, 0}}};

// By group type 3 to 8; each pair makes a pure torque.
constexpr ImplicitThruster AttitudePairs[6][2] = {
    {{{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, -1, 0}}},  // pitch up: nose toward +y
    {{{0, 0, 1}, {0, -1, 0}}, {{0, 0, -1}, {0, 1, 0}}},  // pitch down: nose toward -y
    {{{0, 0, 1}, {-1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}}},  // yaw left: nose toward -x
    {{{0, 0, 1}, {1, 0, 0}}, {{0, 0, -1}, {-1, 0, 0}}},  // yaw right: nose toward +x
    {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, -1, 0}}},  // bank left: +x side toward +y
    {{{1, 0, 0}, {0, -1, 0}}, {{-1, 0, 0}, {0, 1, 0}}},  // bank right: +x side toward -y
};

std::span<const ImplicitThruster> LayoutOf(int groupType) {
    switch (groupType) {
        case THGROUP_MAIN: return MainThruster;
        case THGROUP_RETRO: return RetroThruster;
        case THGROUP_HOVER: return HoverThruster;
        // Expects a type from 3 to 8, which GroupsOf guarantees for attitude engines: pitch up, 3,
        // picks row 0 and bank right, 8, picks row 5.
        default: return AttitudePairs[groupType - THGROUP_ATT_PITCHUP];
    }
}

// The groups an engine type declares, as [first, last].
bool GroupsOf(int engineType, int& first, int& last) {
    switch (engineType) {
        case ENGINE_MAIN: first = last = THGROUP_MAIN; return true;
        case ENGINE_RETRO: first = last = THGROUP_RETRO; return true;
        case ENGINE_HOVER: first = last = THGROUP_HOVER; return true;
        case ENGINE_ATTITUDE:
            first = THGROUP_ATT_PITCHUP;
            last = THGROUP_ATT_BANKRIGHT;
            return true;
        default: return false;
    }
}

void CreateImplicit(Vessel& v, int groupType, double thrust) {
    ThrusterGroup& group = v.groups[groupType];
    // A flagged group that has lost its thrusters keeps its id when refilled, so a handle already
    // given out for it goes on naming it.
    if (group.id == 0) group.id = ActiveWorld()->nextId++;
    group.implicit = true;
    for (const ImplicitThruster& layout : LayoutOf(groupType)) {
        Thruster t;
        // The id must be set before AddThruster, which indexes the thruster under it.
        t.id = ActiveWorld()->nextId++;
        t.pos = layout.pos;
        t.dir = layout.dir;
        t.maxThrust0 = Flown(v.variation.thrust, thrust);
        t.isp0 = Flown(v.variation.isp, v.isp);
        t.propellant = v.defaultPropellant;
        AddThruster(v, t);
        group.thrusters.push_back(t.id);
    }
}

}  // namespace

void DeclareLegacyEngine(Vessel& v, int engineType, double thrust) {
    int first = 0, last = -1;
    if (!GroupsOf(engineType, first, last)) return;
    for (int g = first; g <= last; ++g) {
        ThrusterGroup& group = v.groups[g];
        // Written as a negation so that a NaN thrust also counts as no engine.
        if (!(thrust > 0)) {
            if (group.implicit) ReleaseImplicitGroup(v, g, {});
        } else if (group.implicit && !group.thrusters.empty()) {
            // Re-rating in place keeps the thrusters' ids, and so the handles to them. For
            // attitude engines the full thrust goes to each thruster of a pair, not half.
            for (std::uint64_t id : group.thrusters) {
                if (Thruster* t = v.thrusterIndex.Find(v.thrusters, id))
                    t->maxThrust0 = Flown(v.variation.thrust, thrust);
            }
        } else if (group.implicit || group.id == 0) {
            CreateImplicit(v, g, thrust);
        }
        // Otherwise the group is the module's own: left as the module made it.
    }
}

void RelinkLegacyEngines(Vessel& v) {
    for (const ThrusterGroup& group : v.groups) {
        if (!group.implicit) continue;
        for (std::uint64_t id : group.thrusters) {
            // An id with no thruster behind it is skipped.
            if (Thruster* t = v.thrusterIndex.Find(v.thrusters, id)) {
                t->propellant = v.defaultPropellant;
                t->isp0 = Flown(v.variation.isp, v.isp);
                t->ispRef = 0;
            }
        }
    }
}

void ReleaseImplicitGroup(Vessel& v, int groupType, const std::vector<std::uint64_t>& keep) {
    if (groupType < 0 || groupType >= THGROUP_COUNT || !v.groups[groupType].implicit) return;
    // The list is copied because the next line resets the group that holds it, and RemoveThruster
    // itself edits groups while the loop runs. With thrusters 12 and 13 and 13 in keep, 12 is
    // deleted while 13 stays on the vessel, outside this group until the caller places it.
    std::vector<std::uint64_t> thrusters = v.groups[groupType].thrusters;
    v.groups[groupType] = ThrusterGroup{};
    for (std::uint64_t id : thrusters) {
        if (std::find(keep.begin(), keep.end(), id) == keep.end()) RemoveThruster(v, id);
    }
}

}  // namespace sim
