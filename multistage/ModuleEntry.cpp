// The module's exports: the host's calls for every launcher vessel.

#include <new>

#include "LauncherFlight.h"
#include "ModuleAPI.h"
#include "MultistageVessel.h"

namespace {

// The host hands back the object that ovcInit made for the vessel.
MultistageVessel* Launcher(VESSEL* vessel) { return static_cast<MultistageVessel*>(vessel); }

}  // namespace

// Only the base needs the arguments; the counters and records start from their in-class defaults,
// such as currentStage at 1.
MultistageVessel::MultistageVessel(OBJHANDLE hVessel, int flightModel) : VESSEL(hVessel, flightModel) {}

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) {
    // A failed allocation gives the host a null pointer instead of an exception crossing the
    // module boundary.
    return new (std::nothrow) MultistageVessel(hVessel, flightModel);
}

// Ends the ownership begun in ovcInit, deleting through the launcher's own type; a null vessel is
// harmless here.
DLLCLBK void ovcExit(VESSEL* vessel) { delete Launcher(vessel); }

DLLCLBK void ovcSetClassCaps(VESSEL*, FILEHANDLE) {}

DLLCLBK void ovcLoadState(VESSEL* vessel, FILEHANDLE scn, VESSELSTATUS* status) {
    if (vessel != nullptr) Launcher(vessel)->LoadState(scn, status);
}

DLLCLBK void ovcSaveState(VESSEL* vessel, FILEHANDLE scn) {
    if (vessel != nullptr) Launcher(vessel)->SaveState(scn);
}

DLLCLBK void ovcTimestep(VESSEL* vessel, double simt) {
    if (vessel != nullptr) LauncherTimestep(*Launcher(vessel), simt);
}

DLLCLBK void ovcAnimate(VESSEL*, double) {}
DLLCLBK void ovcVisualCreated(VESSEL*, VISHANDLE, int) {}
DLLCLBK void ovcVisualDestroyed(VESSEL*, VISHANDLE, int) {}

DLLCLBK int ovcConsumeBufferedKey(VESSEL* vessel, DWORD key, bool down, char* keyState) {
    // Returning 0 tells the host the key was not taken, which also covers a missing vessel or key
    // state.
    if (vessel == nullptr || keyState == nullptr) return 0;
    return ConsumeLauncherKey(*Launcher(vessel), key, down, keyState);
}
