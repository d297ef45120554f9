// A library that is no vessel module: it lacks ovcInit.

#include "ProbeLog.h"

PROBE_EXPORT int NotAVesselModule() { return 1; }
