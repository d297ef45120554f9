#include "vessel/SpacecraftVessel.h"

#include "assembly/Assembly.h"
#include "config/ConfigReader.h"
#include "lift/LiftSlots.h"

namespace spacecraft {
namespace {

void LoadMeshes(SpacecraftVessel& v) {
    const SpacecraftConfig& c = v.config;
    v.mainMesh = oapiLoadMeshGlobal(c.mainMeshName);
    if (c.chute.configured) v.chuteMesh = oapiLoadMeshGlobal(c.chute.meshName);
    for (int i = 0; i < c.payloadCount; ++i) v.payloadMeshes[i] = oapiLoadMeshGlobal(c.payloads[i].meshName);
}

}  // namespace

// All set-up happens here: the file is found from the vessel's name (or,
// missing that, its class's), which the host knows from creation on.
SpacecraftVessel::SpacecraftVessel(OBJHANDLE handle, int model) : VESSEL(handle, model) {
    char path[kNameSize];
    FindConfigPath(GetName(), GetClassName(), path, sizeof(path));
    ReadConfig(path, config, animation);
    liftSlot = AcquireLiftSlot(config.lift);
    chuteState = config.chute.configured ? Stowed : NoChute;
    LoadMeshes(*this);
    SetConfiguration(*this);
    SelectTouchdownPoints(*this, configuration != kLaunchConfiguration);
    RebuildMeshes(*this);
    if (animation.sequenceCount > 0) RegisterAnimation();
}

SpacecraftVessel::~SpacecraftVessel() { ReleaseLiftSlot(liftSlot); }

}  // namespace spacecraft
