// Meshes of a vessel, and the global mesh and texture loads.

#include "HostCall.h"
#include "MeshLibrary.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace {

// Keeps each vessel's list of mesh slots and turns names into mesh and texture handles. Loads go
// through LoadMeshHandle and TextureHandle against the active world, and a null name, a missing
// world or a failed load comes back as a null handle. AppendMesh puts a mesh handle in a new slot
// at the end of the list, and the slot's position is the index that later calls use. DelMesh
// therefore blanks a slot in place, and only ClearMeshes starts the numbering again at 0.
std::string CallerName() {
    sim::World* world = sim::ActiveWorld();
    if (world == nullptr) return {};
    const sim::Vessel* v = sim::LookUpVessel(*world, sim::CallingVesselId());
    return v ? v->name : std::string();
}

// The requester is passed in because it is not always the calling vessel: a global load names the
// caller, while AddMesh by name gives the vessel that receives the mesh.
MESHHANDLE LoadMeshHandle(const char* name, const std::string& requester) {
    sim::World* world = sim::ActiveWorld();
    if (world == nullptr || name == nullptr) return nullptr;
    const sim::MeshRecord* mesh = sim::LoadMesh(*world, name, requester);
    return mesh ? sim::ToHandle<MESHHANDLE>(mesh->id) : nullptr;
}

SURFHANDLE TextureHandle(const char* name, sim::TextureKind kind) {
    sim::World* world = sim::ActiveWorld();
    if (world == nullptr || name == nullptr) return nullptr;
    const sim::TextureRecord* texture = sim::RegisterTexture(*world, name, kind, CallerName());
    return texture ? sim::ToHandle<SURFHANDLE>(texture->id) : nullptr;
}

// Appends a slot even when the handle is null or unknown, so that the indices of meshes added
// later do not depend on whether this one was found. With two slots in the list, an unknown handle
// gives a warning and index 2, and the next mesh gets 3.
UINT AppendMesh(sim::Vessel& v, MESHHANDLE mesh, const VECTOR3* offset) {
    sim::MeshSlot slot;
    if (mesh != nullptr) {
        const sim::MeshRecord* record = sim::FindMeshRecord(*sim::ActiveWorld(), sim::HandleId(mesh));
        if (record == nullptr) {
            sim::WarnCall(v, "AddMesh", "unknown mesh handle " + sim::HandleText(mesh));
            mesh = nullptr;
        } else {
            slot.name = record->name;
        }
    }
    slot.mesh = mesh;
    if (offset != nullptr) slot.offset = *offset;
    v.meshes.push_back(slot);
    return static_cast<UINT>(v.meshes.size() - 1);
}

// Treats a deleted slot like an index past the end, so deleting the same mesh twice warns and
// answers false the second time. The pointer leads into v.meshes and lasts only until that list
// grows or is cleared.
sim::MeshSlot* MeshAt(sim::Vessel& v, UINT index, const char* call) {
    if (index < v.meshes.size() && v.meshes[index].present) return &v.meshes[index];
    sim::WarnCall(v, call, "no mesh at index " + std::to_string(index));
    return nullptr;
}

}  // namespace

MESHHANDLE oapiLoadMeshGlobal(const char* name) {
    return sim::Traced("oapiLoadMeshGlobal", nullptr, LoadMeshHandle(name, CallerName()), name);
}

SURFHANDLE oapiRegisterExhaustTexture(const char* name) {
    return sim::Traced("oapiRegisterExhaustTexture", nullptr, TextureHandle(name, sim::TextureKind::Exhaust), name);
}

SURFHANDLE oapiRegisterParticleTexture(const char* name) {
    return sim::Traced("oapiRegisterParticleTexture", nullptr, TextureHandle(name, sim::TextureKind::Particle), name);
}

UINT VESSEL::AddMesh(MESHHANDLE mesh, const VECTOR3* offset) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "AddMesh");
    const UINT index = v ? AppendMesh(*v, mesh, offset) : 0;
    return sim::Traced("AddMesh", hVessel, index, mesh, offset);
}

UINT VESSEL::AddMesh(const char* meshName, const VECTOR3* offset) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "AddMesh");
    UINT index = 0;
    if (v != nullptr) index = AppendMesh(*v, LoadMeshHandle(meshName, v->name), offset);
    return sim::Traced("AddMesh", hVessel, index, meshName, offset);
}

UINT VESSEL::GetMeshCount() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetMeshCount");
    // Deleted slots count as well: three meshes added and one deleted still give 3, which is also
    // the index the next AddMesh will return.
    return sim::Traced("GetMeshCount", hVessel, v ? static_cast<UINT>(v->meshes.size()) : 0u);
}

bool VESSEL::DelMesh(UINT index) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "DelMesh");
    bool done = false;
    if (v != nullptr) {
        if (sim::MeshSlot* slot = MeshAt(*v, index, "DelMesh")) {
            *slot = sim::MeshSlot{};
            // A new slot counts as present, so the blanked one has to be marked as gone for MeshAt
            // to refuse it.
            slot->present = false;
            // The transforms are keyed by mesh index first. Those of this index go with the mesh,
            // where ClearMeshes keeps them.
            for (auto& visual : v->visuals) {
                std::erase_if(visual.groupTransforms,
                              [&](const auto& entry) { return entry.first.first == static_cast<int>(index); });
            }
            // The pose may rest on the transforms just dropped, so it no longer counts as current.
            v->animationPoseCurrent = false;
            done = true;
        }
    }
    return sim::Traced("DelMesh", hVessel, done, index);
}

// The visual keeps the group transforms of each mesh index: a module that
// clears its meshes and adds them again (a rebuild) finds its groups where
// it left them.
void VESSEL::ClearMeshes() {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "ClearMeshes")) v->meshes.clear();
    sim::TracedVoid("ClearMeshes", hVessel);
}

void VESSEL::SetMeshVisibleInternal(UINT index, bool visible) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetMeshVisibleInternal")) {
        if (sim::MeshSlot* slot = MeshAt(*v, index, "SetMeshVisibleInternal")) slot->visibleInternal = visible;
    }
    sim::TracedVoid("SetMeshVisibleInternal", hVessel, index, visible);
}

void VESSEL::SetMeshVisibilityMode(UINT index, WORD mode) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetMeshVisibilityMode")) {
        if (sim::MeshSlot* slot = MeshAt(*v, index, "SetMeshVisibilityMode")) {
            // The mode is unsigned, so the upper bound alone checks its range. An unknown mode
            // leaves the slot's earlier one in force.
            if (mode > MESHVIS_ALWAYS) {
                sim::WarnCall(*v, "SetMeshVisibilityMode", "unknown mode " + std::to_string(mode));
            } else {
                slot->visibilityMode = mode;
            }
        }
    }
    sim::TracedVoid("SetMeshVisibilityMode", hVessel, index, mode);
}
