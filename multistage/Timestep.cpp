#include "LauncherFlight.h"

void LauncherTimestep(MultistageVessel& /*launcher*/, double /*simTime*/) {}
