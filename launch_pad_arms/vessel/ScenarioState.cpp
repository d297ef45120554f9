#include "OrbiterAPI.h"
#include "vessel/TalvaneArms.h"

namespace talvane {

void TalvaneArms::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    scenarioVariables_.SaveAll(scn);
}

void TalvaneArms::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (scenarioVariables_.LoadLine(line) == 0) ParseScenarioLineEx(line, status);
    }
    // Values are used as loaded: a travel saved midway goes on from there.
    for (const ArmRecord& arm : arms_) SetAnimation(arm.animation, arm.position);
}

}  // namespace talvane
