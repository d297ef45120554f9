// Host calls the launcher's autopilot needs beyond the focus queries: it
// steers by its own heading, whichever vessel has the focus.

#include "HostCall.h"
#include "OrbiterAPI.h"
#include "Trace.h"
#include "physics/StateAnswers.h"

bool oapiGetHeading(OBJHANDLE hVessel, double* heading) {
    bool known = false;
    if (const sim::Vessel* v = sim::VesselOfCall(hVessel, "oapiGetHeading")) {
        if (heading != nullptr) {
            *heading = sim::physics::AttitudeOfVessel(*v).heading;
        }
        known = true;
    }
    return sim::Traced("oapiGetHeading", hVessel, known);
}
