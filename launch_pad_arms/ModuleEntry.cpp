// The module's exports: the host creates and destroys the tower through
// these; everything else goes through the vessel object's callbacks.

#include "ModuleAPI.h"
#include "vessel/TalvaneArms.h"

namespace {

// The tower's version as the simulator's modules give it, a date as
// yyyymmdd: the date of its last release rather than of the build, so that
// the same sources always make the same library. Move it on when the tower
// changes what it does or saves.
constexpr int kReleaseDate = 20261218;

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) { return new talvane::TalvaneArms(hVessel, flightModel); }

DLLCLBK void ovcExit(VESSEL* vessel) { delete vessel; }

DLLCLBK int GetModuleVersion() { return kReleaseDate; }
