#include "LauncherFlight.h"

int ConsumeLauncherKey(MultistageVessel& /*launcher*/, DWORD /*key*/, bool /*down*/,
                       const char* /*keyState*/) {
    return 0;
}
