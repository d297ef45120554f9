#include "flight/PayloadSeparation.h"

#include "assembly/Assembly.h"

namespace spacecraft {

bool SeparatePayload(SpacecraftVessel& v, int i) {
    if (i < 0 || i >= v.config.payloadCount) return false;
    const PayloadSpec& payload = v.config.payloads[i];
    VESSELSTATUS status{};
    v.GetStatus(status);
    v.Local2Rel(payload.offset, status.rpos);
    VECTOR3 push{};
    v.GlobalRot(payload.separationVelocity, push);
    status.rvel += push;
    status.vrot += payload.separationRotationRate;
    status.fuel = 1.0;
    status.eng_main = 0.0;
    status.eng_hovr = 0.0;
    const OBJHANDLE created = VESSEL::Create(payload.vesselName, payload.className, status);
    if (created == nullptr) return false;
    v.SetEmptyMass(v.GetEmptyMass() - payload.massKg);
    v.currentPayload += 1;
    RebuildMeshes(v);
    // The handle, not a look-up by name: the host may have given the new
    // vessel another name when the configured one was taken.
    if (i == v.config.focusPayload) oapiSetFocusObject(created);
    return true;
}

}  // namespace spacecraft
