#pragma once
// The calling protocol between the host and a vessel module.
//
// The host binds a class to a module (Config/Vessels/<Class>.cfg, line
// "Module = name") and loads lib<name>.so. Per vessel:
//   ovcInit(handle, flightModel) -> the module's vessel object
//   VESSEL2 object (Version() == 2): the host calls its virtual callbacks:
//     clbkSetClassCaps, clbkLoadStateEx (scenario vessels), clbkPostCreation,
//     then each frame clbkPreStep, physics, clbkPostStep, clbkAnimate while
//     registered; keys through clbkConsumeBufferedKey and clbkConsumeDirectKey.
//   otherwise the host calls whichever of the exports below the module has:
//     ovcSetClassCaps, ovcLoadState (scenario vessels), then each frame
//     ovcTimestep, physics, ovcAnimate while registered; keys through
//     ovcConsumeBufferedKey and ovcConsumeKey.
//   Every vessel gets a visual when it is created: ovcVisualCreated or
//   clbkVisualCreated with reference count 1.
//   ovcSaveState (or clbkSaveState) at every save; ovcExit at the end.
// A key callback returns 1 when it took the key, else 0.

#include "VesselAPI.h"

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel);
DLLCLBK void ovcExit(VESSEL* vessel);
DLLCLBK void ovcSetClassCaps(VESSEL* vessel, FILEHANDLE cfg);
DLLCLBK void ovcLoadState(VESSEL* vessel, FILEHANDLE scn, VESSELSTATUS* status);
DLLCLBK void ovcSaveState(VESSEL* vessel, FILEHANDLE scn);
DLLCLBK void ovcTimestep(VESSEL* vessel, double simt);
DLLCLBK void ovcAnimate(VESSEL* vessel, double simt);
DLLCLBK void ovcVisualCreated(VESSEL* vessel, VISHANDLE visual, int refCount);
DLLCLBK void ovcVisualDestroyed(VESSEL* vessel, VISHANDLE visual, int refCount);
DLLCLBK int ovcConsumeBufferedKey(VESSEL* vessel, DWORD key, bool down, char* keyState);
DLLCLBK int ovcConsumeKey(VESSEL* vessel, const char* keyState);
DLLCLBK int GetModuleVersion();

// Signatures of the exports, as the host looks them up.
using OvcInitFn = VESSEL* (*)(OBJHANDLE, int);
using OvcExitFn = void (*)(VESSEL*);
using OvcSetClassCapsFn = void (*)(VESSEL*, FILEHANDLE);
using OvcLoadStateFn = void (*)(VESSEL*, FILEHANDLE, VESSELSTATUS*);
using OvcSaveStateFn = void (*)(VESSEL*, FILEHANDLE);
using OvcTimestepFn = void (*)(VESSEL*, double);
using OvcAnimateFn = void (*)(VESSEL*, double);
using OvcVisualFn = void (*)(VESSEL*, VISHANDLE, int);
using OvcConsumeBufferedKeyFn = int (*)(VESSEL*, DWORD, bool, char*);
using OvcConsumeKeyFn = int (*)(VESSEL*, const char*);
using GetModuleVersionFn = int (*)();
