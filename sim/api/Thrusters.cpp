// Thrusters of a vessel.

#include <algorithm>
#include <cmath>

#include "DeclaredParts.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace sim {

// Keeps a vessel's thrusters and carries out a module's calls to create, delete, read and change
// them. A handle stands for a thruster's id, and the index turns that id into a place in the
// vector, so the index must follow each change of the vector. Thrust and isp values are stored as
// Flown gives them for the vessel's variation, and the getters take them back through Declared. A
// call whose vessel or thruster is not found changes nothing and answers zero, false or null, yet
// still goes into the trace.
Thruster* FindThruster(Vessel& v, THRUSTER_HANDLE handle, const char* call) {
    const std::uint64_t id = HandleId(handle);
    if (Thruster* t = v.thrusterIndex.Find(v.thrusters, id)) return t;
    WarnCall(v, call, "unknown thruster handle " + HandleText(handle));
    return nullptr;
}

// A deleted thruster leaves its groups, and its flames and particle streams
// go with it: nothing may refer to it any more.
Thruster& AddThruster(Vessel& v, const Thruster& thruster) {
    // Growing the vector can move its elements, so a Thruster pointer or reference taken before
    // this call must not be used after it.
    v.thrusters.push_back(thruster);
    // The new thruster is the last element: the third one added is noted at place 2.
    v.thrusterIndex.Note(thruster.id, v.thrusters.size() - 1);
    return v.thrusters.back();
}

// The id is taken by value on purpose: DelThruster passes it out of the very element that is
// erased here, and the later steps still need it.
void RemoveThruster(Vessel& v, std::uint64_t id) {
    std::erase_if(v.thrusters, [id](const Thruster& t) { return t.id == id; });
    // Erasing moves the later thrusters down, so their noted places are stale. With the second of
    // three gone, the third moves from place 2 to place 1.
    v.thrusterIndex.Rebuild(v.thrusters);
    for (auto& g : v.groups) std::erase(g.thrusters, id);
    std::erase_if(v.exhausts, [id](const Exhaust& e) { return e.thruster == id; });
    std::erase_if(v.exhaustStreams, [id](const ExhaustStream& s) { return s.thruster == id; });
}

}  // namespace sim

namespace {

bool Finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxThrust0,
                                       PROPELLANT_HANDLE tank, double isp0, double ispRef, double pRef) {
    THRUSTER_HANDLE result = nullptr;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "CreateThruster")) {
        sim::Thruster t;
        t.pos = pos;
        t.dir = dir;
        // The trace below gets the arguments as the module passed them, not these varied values.
        t.maxThrust0 = sim::Flown(v->variation.thrust, maxThrust0);
        t.isp0 = sim::Flown(v->variation.isp, isp0);
        t.ispRef = sim::Flown(v->variation.isp, ispRef);
        t.pRef = pRef;
        // Without a tank, or with a handle that matches none, the thruster is still created and
        // keeps the default propellant of a new Thruster.
        if (tank != nullptr) {
            if (const sim::Propellant* p = sim::FindPropellant(*v, tank, "CreateThruster")) t.propellant = p->id;
        }
        // This only warns; the thruster is created with the values as given.
        if (!Finite(pos) || !Finite(dir) || !std::isfinite(maxThrust0) || !std::isfinite(isp0)) {
            sim::WarnCall(*v, "CreateThruster", "a value is not a finite number");
        }
        // The id must be set before AddThruster, which copies the thruster and indexes the copy
        // under it.
        t.id = sim::ActiveWorld()->nextId++;
        sim::AddThruster(*v, t);
        result = sim::ToHandle<THRUSTER_HANDLE>(t.id);
    }
    return sim::Traced("CreateThruster", hVessel, result, pos, dir, maxThrust0, tank, isp0, ispRef, pRef);
}

bool VESSEL::DelThruster(THRUSTER_HANDLE& thruster) {
    // Traced before the deletion, because the caller's handle is set to null further down and the
    // trace would lose which thruster was meant.
    sim::TracedVoid("DelThruster", hVessel, thruster);
    sim::Vessel* v = sim::VesselOfCall(hVessel, "DelThruster");
    if (v == nullptr) return false;
    const sim::Thruster* t = sim::FindThruster(*v, thruster, "DelThruster");
    if (t == nullptr) return false;
    sim::RemoveThruster(*v, t->id);
    // The handle is a reference, so the caller's own variable is cleared. Other copies of it keep
    // the old id, which the index no longer holds.
    thruster = nullptr;
    return true;
}

void VESSEL::ClearThrusterDefinitions() {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "ClearThrusterDefinitions")) {
        v->thrusters.clear();
        v->thrusterIndex.Rebuild(v->thrusters);
        // Each group goes back to its default state, whereas RemoveThruster only takes one id out
        // of the lists.
        for (auto& g : v->groups) g = sim::ThrusterGroup{};
        v->exhausts.clear();
        v->exhaustStreams.clear();
    }
    sim::TracedVoid("ClearThrusterDefinitions", hVessel);
}

// A null tank disconnects the thruster.
void VESSEL::SetThrusterResource(THRUSTER_HANDLE thruster, PROPELLANT_HANDLE tank) {
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "SetThrusterResource"); t != nullptr) {
        if (tank == nullptr) {
            // Propellant id 0 means no tank. An unknown tank handle takes neither branch and
            // leaves the present connection as it is.
            t->propellant = 0;
        } else if (const sim::Propellant* p = sim::FindPropellant(*v, tank, "SetThrusterResource")) {
            t->propellant = p->id;
        }
    }
    sim::TracedVoid("SetThrusterResource", hVessel, thruster, tank);
}

void VESSEL::SetThrusterMax0(THRUSTER_HANDLE thruster, double maxThrust0) {
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "SetThrusterMax0"); t != nullptr) {
        t->maxThrust0 = sim::Flown(v->variation.thrust, maxThrust0);
    }
    sim::TracedVoid("SetThrusterMax0", hVessel, thruster, maxThrust0);
}

double VESSEL::GetThrusterMax0(THRUSTER_HANDLE thruster) const {
    double result = 0;
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "GetThrusterMax0"); t != nullptr) {
        // The stored value includes the vessel's variation, so it goes back through Declared with
        // the same variation that SetThrusterMax0 used.
        result = sim::Declared(v->variation.thrust, t->maxThrust0);
    }
    return sim::Traced("GetThrusterMax0", hVessel, result, thruster);
}

// One isp for every ambient pressure: the pressure reference is dropped.
void VESSEL::SetThrusterIsp(THRUSTER_HANDLE thruster, double isp) {
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "SetThrusterIsp"); t != nullptr) {
        t->isp0 = sim::Flown(v->variation.isp, isp);
        t->ispRef = 0;
    }
    sim::TracedVoid("SetThrusterIsp", hVessel, thruster, isp);
}

double VESSEL::GetThrusterIsp(THRUSTER_HANDLE thruster) const {
    double result = 0;
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "GetThrusterIsp"); t != nullptr) {
        result = sim::Declared(v->variation.isp, t->isp0);
    }
    return sim::Traced("GetThrusterIsp", hVessel, result, thruster);
}

// Levels outside 0..1 are clamped; a level that is not a number is refused.
void VESSEL::SetThrusterLevel(THRUSTER_HANDLE thruster, double level) {
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "SetThrusterLevel"); t != nullptr) {
        // Tested before the clamp, since comparisons with NaN are false and std::clamp would let
        // it through. Infinities need no test: they clamp to 0 or 1, as 1.5 becomes 1.
        if (std::isnan(level)) {
            sim::WarnCall(*v, "SetThrusterLevel", "level is not a number");
        } else {
            t->level = std::clamp(level, 0.0, 1.0);
        }
    }
    // The trace shows the level as requested, before clamping.
    sim::TracedVoid("SetThrusterLevel", hVessel, thruster, level);
}

double VESSEL::GetThrusterLevel(THRUSTER_HANDLE thruster) const {
    double result = 0;
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "GetThrusterLevel"); t != nullptr) result = t->level;
    return sim::Traced("GetThrusterLevel", hVessel, result, thruster);
}

void VESSEL::SetThrusterDir(THRUSTER_HANDLE thruster, const VECTOR3& dir) {
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "SetThrusterDir"); t != nullptr) t->dir = dir;
    sim::TracedVoid("SetThrusterDir", hVessel, thruster, dir);
}

void VESSEL::SetThrusterRef(THRUSTER_HANDLE thruster, const VECTOR3& pos) {
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "SetThrusterRef"); t != nullptr) t->pos = pos;
    sim::TracedVoid("SetThrusterRef", hVessel, thruster, pos);
}
