// A faulty vessel module: its time step never returns. A batch flying it
// has children that spin until someone ends them.

#include "ModuleAPI.h"

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) { return new VESSEL(hVessel, flightModel); }

DLLCLBK void ovcExit(VESSEL* vessel) { delete vessel; }

DLLCLBK void ovcTimestep(VESSEL*, double) {
    volatile unsigned long spin = 0;
    for (;;) spin = spin + 1;
}
