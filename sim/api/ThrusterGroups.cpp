// Thruster groups and the engine levels that act on them.

#include <cmath>

#include "DeclaredParts.h"
#include "EngineLevels.h"
#include "LegacyEngines.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace {

// Sorts a vessel's thrusters into groups by type and turns engine, group and attitude levels into
// levels of those groups. The vessel has one slot for each type, indexed by the type itself, and
// id 0 marks an empty slot; a type or engine number from a module is therefore checked before it
// serves as an index. SetMaxThrust declares engines the old way, and the groups the host makes for
// them are marked implicit. Such a group gives way when a module creates its own of that type, and
// its thrusters go with it.
bool ValidGroupType(sim::Vessel& v, int type, const char* call) {
    if (type >= 0 && type < THGROUP_COUNT) return true;
    sim::WarnCall(v, call, "unknown thruster group type " + std::to_string(type));
    return false;
}

// ENGINE_MAIN, ENGINE_RETRO and ENGINE_HOVER are the groups of the same
// number; ENGINE_ATTITUDE has no single group.
int EngineGroup(sim::Vessel& v, int engine, const char* call) {
    // The -1 below tells the caller to do nothing more, the warning having been given.
    // SetEngineLevel with ENGINE_ATTITUDE thus changes no thruster; SetAttitudeRotLevel drives
    // those groups.
    if (engine >= ENGINE_MAIN && engine <= ENGINE_HOVER) return engine;
    sim::WarnCall(v, call, "engine type " + std::to_string(engine) + " has no thruster group");
    return -1;
}

// Expects a type already checked. Unless their deletion is asked for, a module's own thrusters
// stay on the vessel and only lose their group.
bool DeleteGroup(sim::Vessel& v, int type, bool deleteThrusters) {
    if (v.groups[type].id == 0) return false;
    // The ids are copied, as is the implicit flag, because blanking the slot wipes both before the
    // thrusters are removed.
    const auto thrusters = v.groups[type].thrusters;
    // The host's implicit thrusters serve only their group and go with it.
    const bool implicit = v.groups[type].implicit;
    v.groups[type] = sim::ThrusterGroup{};
    if (deleteThrusters || implicit) {
        for (std::uint64_t id : thrusters) sim::RemoveThruster(v, id);
    }
    return true;
}

}  // namespace

// Builds the group from the handles that can be found and skips the rest, so three handles with
// one unknown make a group of two. A null array or a count of 0 still makes a group, an empty one
// with a handle of its own.
THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* thrusters, int count, THGROUP_TYPE type) {
    THGROUP_HANDLE result = nullptr;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "CreateThrusterGroup");
    if (v != nullptr && ValidGroupType(*v, type, "CreateThrusterGroup")) {
        sim::ThrusterGroup group;
        for (int i = 0; i < count && thrusters != nullptr; ++i) {
            if (const sim::Thruster* t = sim::FindThruster(*v, thrusters[i], "CreateThrusterGroup")) {
                group.thrusters.push_back(t->id);
            }
        }
        // Has to come before the check below: it clears away the host's implicit group, so that
        // only the replacement of a module's own group draws the warning. It also takes that
        // group's thrusters off the vessel, which overwriting the slot would not do.
        sim::ReleaseImplicitGroup(*v, type, group.thrusters);
        if (v->groups[type].id != 0) {
            sim::WarnCall(*v, "CreateThrusterGroup",
                          "replaces the existing group of type " + std::to_string(static_cast<int>(type)));
        }
        group.id = sim::ActiveWorld()->nextId++;
        // The thrusters of a replaced module group are not deleted; they stay on the vessel.
        v->groups[type] = std::move(group);
        result = sim::ToHandle<THGROUP_HANDLE>(v->groups[type].id);
    }
    // Lists the handles as the module passed them, including those left out of the group. It reads
    // the module's own array, so it must not be kept beyond this call.
    const auto members = sim::TraceLater{[thrusters, count] {
        nlohmann::json ids = nlohmann::json::array();
        for (int i = 0; i < count && thrusters != nullptr; ++i) ids.push_back(sim::HandleNumber(thrusters[i]));
        return ids;
    }};
    return sim::Traced("CreateThrusterGroup", hVessel, result, members, count, type);
}

bool VESSEL::DelThrusterGroup(THGROUP_HANDLE& group, THGROUP_TYPE type, bool deleteThrusters) {
    bool done = false;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "DelThrusterGroup");
    if (v != nullptr && ValidGroupType(*v, type, "DelThrusterGroup")) {
        // The handle must be that of the group now in the slot; one kept from before a replacement
        // is refused and left unchanged. Null is tested separately because an empty slot's id is
        // 0, which a null handle could match.
        if (group == nullptr || v->groups[type].id != sim::HandleId(group)) {
            sim::WarnCall(*v, "DelThrusterGroup", "unknown thruster group handle " + sim::HandleText(group));
        } else {
            done = DeleteGroup(*v, type, deleteThrusters);
            group = nullptr;
        }
    }
    return sim::Traced("DelThrusterGroup", hVessel, done, type, deleteThrusters);
}

// Deleting a group that does not exist answers false: a module that deletes
// the main group after a separation may find it already gone.
bool VESSEL::DelThrusterGroup(THGROUP_TYPE type, bool deleteThrusters) {
    bool done = false;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "DelThrusterGroup");
    if (v != nullptr && ValidGroupType(*v, type, "DelThrusterGroup")) done = DeleteGroup(*v, type, deleteThrusters);
    return sim::Traced("DelThrusterGroup", hVessel, done, type, deleteThrusters);
}

THGROUP_HANDLE VESSEL::GetThrusterGroupHandle(THGROUP_TYPE type) const {
    THGROUP_HANDLE result = nullptr;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetThrusterGroupHandle");
    if (v != nullptr && ValidGroupType(*v, type, "GetThrusterGroupHandle")) {
        // An empty slot's id of 0 becomes a null handle, which is how a module learns that there
        // is no such group.
        result = sim::ToHandle<THGROUP_HANDLE>(v->groups[type].id);
    }
    return sim::Traced("GetThrusterGroupHandle", hVessel, result, type);
}

DWORD VESSEL::GetGroupThrusterCount(THGROUP_TYPE type) const {
    DWORD result = 0;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetGroupThrusterCount");
    if (v != nullptr && ValidGroupType(*v, type, "GetGroupThrusterCount")) {
        result = static_cast<DWORD>(v->groups[type].thrusters.size());
    }
    return sim::Traced("GetGroupThrusterCount", hVessel, result, type);
}

void VESSEL::SetEngineLevel(ENGINETYPE engine, double level) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "SetEngineLevel");
    if (v != nullptr) {
        const int group = EngineGroup(*v, engine, "SetEngineLevel");
        // A NaN level leaves the group at its present level without a warning, though the call is
        // still traced.
        if (group >= 0 && !std::isnan(level)) sim::SetGroupLevel(*v, group, level);
    }
    sim::TracedVoid("SetEngineLevel", hVessel, engine, level);
}

double VESSEL::GetEngineLevel(ENGINETYPE engine) const {
    double result = 0;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetEngineLevel");
    if (v != nullptr) {
        const int group = EngineGroup(*v, engine, "GetEngineLevel");
        if (group >= 0) result = sim::GroupLevel(*v, group);
    }
    return sim::Traced("GetEngineLevel", hVessel, result, engine);
}

void VESSEL::SetThrusterGroupLevel(THGROUP_TYPE group, double level) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "SetThrusterGroupLevel");
    if (v != nullptr && ValidGroupType(*v, group, "SetThrusterGroupLevel") && !std::isnan(level)) {
        sim::SetGroupLevel(*v, group, level);
    }
    sim::TracedVoid("SetThrusterGroupLevel", hVessel, group, level);
}

double VESSEL::GetThrusterGroupLevel(THGROUP_TYPE group) const {
    double result = 0;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetThrusterGroupLevel");
    if (v != nullptr && ValidGroupType(*v, group, "GetThrusterGroupLevel")) result = sim::GroupLevel(*v, group);
    return sim::Traced("GetThrusterGroupLevel", hVessel, result, group);
}

// The group for the level's sign gets |level|, its opposite 0. The signs
// are the simulator's rotation senses about the vessel's axes, which the
// launcher's autopilot steers by:
// - pitch: positive drives PITCHUP (nose toward +y), raising the pitch;
// - yaw: positive drives YAWLEFT (nose toward -x), negative YAWRIGHT (nose
//   toward +x), so that a negative level raises the heading, clockwise from
//   north, as the autopilot's "yaw := -F(heading error)" needs;
// - bank: positive drives BANKRIGHT (+x side toward -y), negative BANKLEFT
//   (+x side toward +y), so that a negative level raises the bank, as its
//   "bank := -F(-bank)" needs.
void VESSEL::SetAttitudeRotLevel(int axis, double level) {
    // Both tables are indexed by the axis, in the order pitch, yaw, bank, and must keep that
    // order.
    static constexpr int positive[3] = {THGROUP_ATT_PITCHUP, THGROUP_ATT_YAWLEFT, THGROUP_ATT_BANKRIGHT};
    static constexpr int negative[3] = {THGROUP_ATT_PITCHDOWN, THGROUP_ATT_YAWRIGHT, THGROUP_ATT_BANKLEFT};
    sim::Vessel* v = sim::VesselOfCall(hVessel, "SetAttitudeRotLevel");
    if (v != nullptr) {
        if (axis < AXIS_PITCH || axis > AXIS_BANK) {
            sim::WarnCall(*v, "SetAttitudeRotLevel", "unknown axis " + std::to_string(axis));
        } else if (!std::isnan(level)) {
            // Both groups are set on each call, so a change of sign leaves no old thrust behind. A
            // yaw level of -0.5 sets YAWLEFT to 0 and YAWRIGHT to 0.5, and a level of 0 shuts
            // both.
            sim::SetGroupLevel(*v, positive[axis], level > 0 ? level : 0.0);
            sim::SetGroupLevel(*v, negative[axis], level < 0 ? -level : 0.0);
        }
    }
    sim::TracedVoid("SetAttitudeRotLevel", hVessel, axis, level);
}

void VESSEL::SetMaxThrust(ENGINETYPE engine, double thrust) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "SetMaxThrust");
    if (v != nullptr) {
        if (engine < ENGINE_MAIN || engine > ENGINE_ATTITUDE) {
            sim::WarnCall(*v, "SetMaxThrust", "unknown engine type " + std::to_string(static_cast<int>(engine)));
        } else if (!std::isfinite(thrust)) {
            // Refused before anything is stored, so the earlier figure and its thrusters stay in
            // force.
            sim::WarnCall(*v, "SetMaxThrust", "thrust is not a finite number");
        } else {
            // Keeps the declared figure even where a module's own group decides the real thrust:
            // with an own main thruster of 9000, declaring 500 makes GetMaxThrust answer 500 and
            // leaves the thruster at 9000. For ENGINE_ATTITUDE the figure is that of one thruster,
            // so 20 gives each implicit pair 40 together. A thrust of 0 removes the implicit
            // thrusters.
            v->maxThrust[engine] = thrust;
            sim::DeclareLegacyEngine(*v, engine, thrust);
        }
    }
    sim::TracedVoid("SetMaxThrust", hVessel, engine, thrust);
}

double VESSEL::GetMaxThrust(ENGINETYPE engine) const {
    double result = 0;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetMaxThrust");
    // An unknown engine type answers 0 without the warning that SetMaxThrust gives.
    if (v != nullptr && engine >= ENGINE_MAIN && engine <= ENGINE_ATTITUDE) result = v->maxThrust[engine];
    return sim::Traced("GetMaxThrust", hVessel, result, engine);
}

void oapiGetFocusEngineStatus(ENGINESTATUS* status) {
    if (status == nullptr) return;
    *status = ENGINESTATUS{0, 0, ATTMODE_ROT};
    // The status has its resting values by now, so a caller without an active world still reads
    // zero levels.
    sim::World* world = sim::ActiveWorld();
    if (world == nullptr) return;
    if (const sim::Vessel* v = sim::LookUpVessel(*world, world->focus)) {
        // Retro counts against main in a single figure: main at 0.2 and retro at 0.7 give -0.5.
        status->main = sim::GroupLevel(*v, THGROUP_MAIN) - sim::GroupLevel(*v, THGROUP_RETRO);
        status->hover = sim::GroupLevel(*v, THGROUP_HOVER);
    } else {
        // Without a focus vessel the attitude mode is 0 in place of the ATTMODE_ROT set above.
        status->attmode = 0;
    }
    sim::TracedVoid("oapiGetFocusEngineStatus", nullptr, sim::TraceLater{[status] {
                        return nlohmann::json{{"main", status->main}, {"hover", status->hover}};
                    }});
}
