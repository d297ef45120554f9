// The module's exports: the host's calls for every launcher vessel.

#include <new>

#include "ModuleAPI.h"
#include "flight/LauncherFlight.h"
#include "multistage/ModuleTables.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

MultistageVessel::MultistageVessel(OBJHANDLE handle, int model) : VESSEL(handle, model) {
    // Room for the program read at P; without it the read makes its own.
    try {
        guidance.entries.reserve(GuidanceEntriesReserved);
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace multistage

using multistage::MultistageVessel;

namespace {

// The module-wide tables hold texture handles of the world that gave them.
// The host keeps this library loaded from one world to the next, so the
// tables go with the last launcher: the next world's launchers register
// their textures afresh instead of using handles their world never issued.
int liveLaunchers = 0;

// The host hands back the object that ovcInit made for the vessel.
MultistageVessel* Launcher(VESSEL* vessel) { return static_cast<MultistageVessel*>(vessel); }

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) {
    MultistageVessel* launcher = new (std::nothrow) MultistageVessel(hVessel, flightModel);
    if (launcher != nullptr) ++liveLaunchers;
    return launcher;
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    if (vessel == nullptr) return;
    delete Launcher(vessel);
    if (--liveLaunchers <= 0) {
        liveLaunchers = 0;
        multistage::ForgetModuleTables();
    }
}

DLLCLBK void ovcSetClassCaps(VESSEL*, FILEHANDLE) {}

DLLCLBK void ovcLoadState(VESSEL* vessel, FILEHANDLE scn, VESSELSTATUS* status) {
    if (vessel != nullptr) Launcher(vessel)->LoadState(scn, status);
}

DLLCLBK void ovcSaveState(VESSEL* vessel, FILEHANDLE scn) {
    if (vessel != nullptr) Launcher(vessel)->SaveState(scn);
}

DLLCLBK void ovcTimestep(VESSEL* vessel, double simt) {
    if (vessel != nullptr) multistage::LauncherTimestep(*Launcher(vessel), simt);
}

DLLCLBK void ovcAnimate(VESSEL*, double) {}
DLLCLBK void ovcVisualCreated(VESSEL*, VISHANDLE, int) {}
DLLCLBK void ovcVisualDestroyed(VESSEL*, VISHANDLE, int) {}

DLLCLBK int ovcConsumeBufferedKey(VESSEL* vessel, DWORD key, bool down, char* keyState) {
    if (vessel == nullptr || keyState == nullptr) return 0;
    return multistage::ConsumeLauncherKey(*Launcher(vessel), key, down, keyState);
}
