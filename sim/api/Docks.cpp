// Docking ports of a vessel.

#include "HostCall.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace {

// Searches this vessel's ports only, so the handle of a port on another vessel is unknown here
// too. A null handle or one of another world is looked up as id 0.
sim::Dock* FindDock(sim::Vessel& v, DOCKHANDLE handle, const char* call) {
    const std::uint64_t id = sim::HandleId(handle);
    for (auto& d : v.docks) {
        if (d.id == id) return &d;
    }
    sim::WarnCall(v, call, "unknown dock handle " + sim::HandleText(handle));
    return nullptr;
}

}  // namespace

UINT VESSEL::DockCount() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "DockCount");
    return sim::Traced("DockCount", hVessel, v ? static_cast<UINT>(v->docks.size()) : 0u);
}

// An index beyond the ports answers null without a warning: asking is how a
// module finds out.
DOCKHANDLE VESSEL::GetDockHandle(UINT index) const {
    DOCKHANDLE result = nullptr;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetDockHandle");
    // The index is a position in the list, while the handle carries the port's own number and
    // stays good when positions shift.
    if (v != nullptr && index < v->docks.size()) result = sim::ToHandle<DOCKHANDLE>(v->docks[index].id);
    return sim::Traced("GetDockHandle", hVessel, result, index);
}

DOCKHANDLE VESSEL::CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) {
    DOCKHANDLE result = nullptr;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "CreateDock")) {
        sim::Dock d;
        // Numbers only go up, so a handle kept from a deleted port does not come to name a newer
        // one.
        d.id = sim::ActiveWorld()->nextId++;
        d.pos = pos;
        d.dir = dir;
        d.rot = rot;
        v->docks.push_back(d);
        result = sim::ToHandle<DOCKHANDLE>(d.id);
    }
    return sim::Traced("CreateDock", hVessel, result, pos, dir, rot);
}

void VESSEL::SetDockParams(DOCKHANDLE dock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetDockParams")) {
        if (sim::Dock* d = FindDock(*v, dock, "SetDockParams")) {
            // The port keeps its id, so handles to it stay valid. The vectors are stored as given,
            // without being normalized.
            d->pos = pos;
            d->dir = dir;
            d->rot = rot;
        }
    }
    sim::TracedVoid("SetDockParams", hVessel, dock, pos, dir, rot);
}

bool VESSEL::DelDock(DOCKHANDLE dock) {
    bool done = false;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "DelDock")) {
        if (const sim::Dock* d = FindDock(*v, dock, "DelDock")) {
            // Copied out first because d points into the list that erase_if rearranges; reading
            // the id through it during the erase could give another port's.
            const std::uint64_t id = d->id;
            // Later ports move down: of three, deleting port 0 makes the former port 1 answer to
            // index 0.
            std::erase_if(v->docks, [id](const sim::Dock& x) { return x.id == id; });
            done = true;
        }
    }
    return sim::Traced("DelDock", hVessel, done, dock);
}

void VESSEL::ClearDockDefinitions() {
    // Handles to the removed ports are unknown from here on.
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "ClearDockDefinitions")) v->docks.clear();
    sim::TracedVoid("ClearDockDefinitions", hVessel);
}
