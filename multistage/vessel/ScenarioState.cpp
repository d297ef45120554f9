// The launcher's lines in the scenario: read at load, written at save.

#include <cstring>

#include "flight/AutopilotResume.h"
#include "flight/LauncherFlight.h"
#include "multistage/AscentReview.h"
#include "multistage/ConfigReader.h"
#include "multistage/LauncherLines.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

namespace {

// What the block says about the ascent beyond the counters, applied once the
// stack is built. Lines the load cannot use are left out here, as padsim
// reports them.
void ResumeAscent(MultistageVessel& launcher, const LauncherLines& lines, double simTime) {
    if (launcher.configuration != 0) ResumeLauncherFlight(launcher, simTime, lines);
    launcher.jettisonRequest = lines.pendingJettison;
    // A fairing whose request was pending is still on the stack (the build
    // put it on, whatever FAIRING says: the F key marks it gone at once) and
    // leaves in the first frame in flight.
    launcher.fairingRequest = lines.pendingFairing && launcher.fairingOnStack;
    if (launcher.fairingRequest) launcher.fairingGone = lines.fairingGone != 0 ? 1 : 0;

    if (!lines.autopilot || *lines.autopilot == 0) return;
    if (*lines.autopilot == -1) {
        launcher.autopilotState = -1;
        return;
    }
    const bool read = LoadGuidanceFile(launcher.guidanceFile, launcher.guidance);
    if (!ReviewAutopilotLines(lines, read, launcher.guidance).empty()) {
        ClearGuidance(launcher.guidance);
        return;  // by hand, as after a load without the lines
    }
    RestoreAutopilot(lines, simTime, launcher.guidance, launcher.autopilot);
    launcher.autopilotState = 1;
}

}  // namespace

void MultistageVessel::LoadState(FILEHANDLE scn, VESSELSTATUS* status) {
    autopilotState = 0;
    guidanceFile[0] = '\0';
    guidanceFileAsRead[0] = '\0';
    fairingGone = 0;

    LauncherLines lines;
    std::memcpy(lines.configFile, configFileAsRead, sizeof lines.configFile);
    lines.configuration = configuration;
    lines.currentBooster = currentBooster;
    lines.currentStage = currentStage;
    lines.currentPayload = currentPayload;
    std::vector<LineProblem> problems;  // padsim reports them; the load passes them by
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (line == nullptr) continue;
        if (ReadLauncherLine(line, lines, problems)) ParseScenarioLine(line, status);
    }
    std::memcpy(configFileAsRead, lines.configFile, sizeof configFileAsRead);
    std::memcpy(guidanceFileAsRead, lines.guidanceFile, sizeof guidanceFileAsRead);
    configuration = lines.configuration;
    currentBooster = lines.currentBooster;
    currentStage = lines.currentStage;
    currentPayload = lines.currentPayload;
    fairingGone = lines.pendingFairing ? 0 : lines.fairingGone;  // see ResumeAscent
    // The build keeps the interstage piece below the current stage on while
    // the saved sequence still waits to release it.
    interstageIndex = configuration != 0 && lines.sequencer == InterstagePending ? currentStage - 1 : 0;

    CompleteHostPath(configFileAsRead, configFile);
    CompleteHostPath(guidanceFileAsRead, guidanceFile);
    ReadConfig();
    BuildVessel(configuration);
    ResumeAscent(*this, lines, oapiGetSimTime());
}

void MultistageVessel::ReadConfig() {
    ReadLauncherConfig(*this, configFile);
    // A file without a fairing has none to jettison.
    if (fairing.count < 1) fairingGone = 1;
}

void MultistageVessel::SaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    oapiWriteScenario_string(scn, "CONFIG_FILE", configFileAsRead);
    oapiWriteScenario_string(scn, "GUIDANCE_FILE", guidanceFileAsRead);
    oapiWriteScenario_int(scn, "CONFIGURATION", configuration);
    oapiWriteScenario_int(scn, "CURRENT_BOOSTER", currentBooster);
    oapiWriteScenario_int(scn, "CURRENT_STAGE", currentStage);
    oapiWriteScenario_int(scn, "CURRENT_PAYLOAD", currentPayload);
    oapiWriteScenario_int(scn, "FAIRING", fairingGone);

    const double simTime = oapiGetSimTime();
    LauncherLines ascent;
    if (configuration != 0) {
        ascent.flightTime = simTime - launchTime;
        ascent.sequencer = sequencerState;
        ascent.sinceSeparation = simTime - lastSeparationTime;
        ascent.telemetryTime = lastTelemetryTime;
    }
    ascent.pendingJettison = jettisonRequest;
    ascent.pendingFairing = fairingRequest;
    SaveAutopilotLines(autopilotState, autopilot, guidance, simTime, ascent);
    for (const auto& [keyword, text] : AscentLineTexts(ascent)) oapiWriteScenario_string(scn, keyword, text.c_str());
}

}  // namespace multistage
