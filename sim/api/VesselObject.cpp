// The VESSEL and VESSEL2 objects themselves: identity and the default
// callbacks a VESSEL2 module does not override.

#include "HostCall.h"
#include "Trace.h"
#include "VesselAPI.h"

// The object holds only the handle and looks the vessel up again on each call. version starts at 0
// here and is raised by the VESSEL2 constructor.
VESSEL::VESSEL(OBJHANDLE handle, int model) : hVessel(handle), flightModel(model), version(0) {}

VESSEL::~VESSEL() = default;

const char* VESSEL::GetName() const {
    // An unknown handle gives an empty string, not null, so a module can read the result without a
    // check.
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetName");
    return sim::Traced("GetName", hVessel, v ? v->name.c_str() : "");
}

const char* VESSEL::GetClassName() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetClassName");
    return sim::Traced("GetClassName", hVessel, v ? v->className.c_str() : "");
}

// version belongs to the base class, so it can only be assigned in the body, after VESSEL's
// constructor has set it to 0.
VESSEL2::VESSEL2(OBJHANDLE handle, int model) : VESSEL(handle, model) { version = 2; }

void VESSEL2::clbkSetClassCaps(FILEHANDLE) {}

void VESSEL2::clbkSaveState(FILEHANDLE scn) { SaveDefaultState(scn); }

void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    // Each call points line at the next scenario line. The loop ends when the reader returns
    // false, and status is passed through unchanged for the parser to fill.
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) ParseScenarioLineEx(line, status);
}

void VESSEL2::clbkSetStateEx(const void*) {}
void VESSEL2::clbkPostCreation() {}
void VESSEL2::clbkFocusChanged(bool, OBJHANDLE, OBJHANDLE) {}
void VESSEL2::clbkPreStep(double, double, double) {}
void VESSEL2::clbkPostStep(double, double, double) {}
void VESSEL2::clbkVisualCreated(VISHANDLE, int) {}
void VESSEL2::clbkVisualDestroyed(VISHANDLE, int) {}
void VESSEL2::clbkAnimate(double) {}
int VESSEL2::clbkConsumeDirectKey(char*) { return 0; }
int VESSEL2::clbkConsumeBufferedKey(DWORD, bool, char*) { return 0; }
