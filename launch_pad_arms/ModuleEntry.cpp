// The module's exports: the host creates and destroys the tower through
// these; everything else goes through the vessel object's callbacks.

#include "ModuleAPI.h"
#include "vessel/TalvaneArms.h"

namespace {

constexpr int MonthNumber(const char* date) {
    constexpr const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    for (int m = 0; m < 12; ++m) {
        if (date[0] == months[3 * m] && date[1] == months[3 * m + 1] && date[2] == months[3 * m + 2]) {
            return m + 1;
        }
    }
    return 0;
}

constexpr int Digit(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

// __DATE__ ("Mmm dd yyyy") as yyyymmdd.
constexpr int BuildDate(const char* date) {
    const int day = Digit(date[4]) * 10 + Digit(date[5]);
    const int year = Digit(date[7]) * 1000 + Digit(date[8]) * 100 + Digit(date[9]) * 10 + Digit(date[10]);
    return year * 10000 + MonthNumber(date) * 100 + day;
}

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) {
    return new talvane::TalvaneArms(hVessel, flightModel);
}

DLLCLBK void ovcExit(VESSEL* vessel) { delete vessel; }

DLLCLBK int GetModuleVersion() { return BuildDate(__DATE__); }
