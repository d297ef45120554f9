// The exports the host calls for each spacecraft vessel. The object handed
// back is checked to be one of ours before it is used.

#include <new>

#include "ModuleAPI.h"
#include "animation/Animate.h"
#include "flight/Timestep.h"
#include "vessel/ScenarioState.h"
#include "vessel/SpacecraftVessel.h"

using spacecraft::SpacecraftVessel;

namespace {

SpacecraftVessel* Ours(VESSEL* vessel) { return dynamic_cast<SpacecraftVessel*>(vessel); }

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) {
    return new (std::nothrow) SpacecraftVessel(hVessel, flightModel);
}

DLLCLBK void ovcExit(VESSEL* vessel) { delete Ours(vessel); }

// Set-up is done at creation, once per vessel, from the vessel's own file.
DLLCLBK void ovcSetClassCaps(VESSEL*, FILEHANDLE) {}

DLLCLBK void ovcLoadState(VESSEL* vessel, FILEHANDLE scn, VESSELSTATUS* status) {
    if (SpacecraftVessel* v = Ours(vessel)) spacecraft::LoadState(*v, scn, status);
}

DLLCLBK void ovcSaveState(VESSEL* vessel, FILEHANDLE scn) {
    if (SpacecraftVessel* v = Ours(vessel)) spacecraft::SaveState(*v, scn);
}

DLLCLBK void ovcTimestep(VESSEL* vessel, double simt) {
    if (SpacecraftVessel* v = Ours(vessel)) spacecraft::Timestep(*v, simt);
}

DLLCLBK void ovcAnimate(VESSEL* vessel, double) {
    if (SpacecraftVessel* v = Ours(vessel)) spacecraft::Animate(*v, v->visual, v->animation);
}

// The host's new visual shows the mesh as modelled; the remembered values
// are put on it so that it matches the sequences' positions.
DLLCLBK void ovcVisualCreated(VESSEL* vessel, VISHANDLE visual, int refCount) {
    SpacecraftVessel* v = Ours(vessel);
    if (v == nullptr || refCount >= 2) return;
    v->visual = visual;
    spacecraft::ApplyRememberedValues(*v, visual, v->animation);
}

DLLCLBK void ovcVisualDestroyed(VESSEL* vessel, VISHANDLE, int refCount) {
    SpacecraftVessel* v = Ours(vessel);
    if (v != nullptr && refCount <= 1) v->visual = nullptr;
}

DLLCLBK int ovcConsumeKey(VESSEL*, const char*) { return 0; }

DLLCLBK int ovcConsumeBufferedKey(VESSEL* vessel, DWORD key, bool down, char* keyState) {
    SpacecraftVessel* v = Ours(vessel);
    return v != nullptr ? spacecraft::ConsumeBufferedKey(*v, key, down, keyState) : 0;
}
