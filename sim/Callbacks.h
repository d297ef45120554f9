#pragma once
// Calling a vessel's module: a VESSEL2 object (Version() == 2) gets its
// virtual callbacks, any other object the ovc exports its module has. Each
// call runs with the vessel as the calling vessel (trace, "created by"); an
// exception escaping a module is caught here and becomes a warning, so a
// faulty module cannot take padsim down with it.

#include "World.h"

namespace sim {

bool IsVessel2(const Vessel& vessel);

// Only a module's object takes callbacks (a passive body's is a plain
// VESSEL): the frame passes the many released parts by without a call.
inline bool HasModule(const Vessel& vessel) { return vessel.module != nullptr; }

void CallSetClassCaps(Vessel& vessel, FILEHANDLE cfg);
// false when the vessel has no load callback (the host reads its lines).
bool CallLoadState(Vessel& vessel, FILEHANDLE scn, VESSELSTATUS* status);
// false when the vessel has no save callback (the host writes its lines).
bool CallSaveState(Vessel& vessel, FILEHANDLE scn);
// A VESSEL2 made by VESSEL::Create sees the status it was given.
void CallSetStateEx(Vessel& vessel, const VESSELSTATUS& status);
void CallPostCreation(Vessel& vessel);
void CallVisualCreated(Vessel& vessel, VISHANDLE visual, int refCount);
void CallVisualDestroyed(Vessel& vessel, VISHANDLE visual, int refCount);
void CallPreStep(Vessel& vessel, double simt, double simdt, double mjd);
void CallPostStep(Vessel& vessel, double simt, double simdt, double mjd);
void CallAnimate(Vessel& vessel, double simt);
int CallBufferedKey(Vessel& vessel, DWORD key, bool down, char* keyState);
int CallDirectKey(Vessel& vessel, char* keyState);
void CallFocusChanged(Vessel& vessel, bool getFocus, OBJHANDLE newVessel, OBJHANDLE oldVessel);
// ovcExit, or delete for an object the engine made; the object is gone after.
void CallExit(Vessel& vessel);

}  // namespace sim
