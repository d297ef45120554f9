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
    StackState& stack = launcher.stack;
    if (!stack.OnPad()) ResumeLauncherFlight(launcher, simTime, lines);
    if (lines.pendingJettison) stack.RequestJettison();
    // A fairing whose request was pending is still on the stack (the build
    // put it on, whatever FAIRING says: the F key marks it gone at once) and
    // leaves in the first frame in flight.
    if (lines.pendingFairing && stack.fairing() == FairingState::OnStack) {
        stack.ResumeFairingRequest(FairingFromLine(lines.fairing));
    }

    if (!lines.autopilot || *lines.autopilot == AutopilotState::NotEngaged) return;
    if (*lines.autopilot == AutopilotState::SwitchedOff) {
        stack.SwitchOffAutopilot();
        return;
    }
    const bool read = LoadGuidanceFile(launcher.guidanceFile, launcher.guidance);
    if (!ReviewAutopilotLines(lines, read, launcher.guidance).empty()) {
        ClearGuidance(launcher.guidance);
        return;  // by hand, as after a load without the lines
    }
    RestoreAutopilot(lines, simTime, launcher.guidance, launcher.autopilot);
    stack.EngageAutopilot();
}

}  // namespace

void MultistageVessel::LoadState(FILEHANDLE scn, VESSELSTATUS* status) {
    guidanceFile[0] = '\0';
    guidanceFileAsRead[0] = '\0';

    // A counter line the block lacks keeps the number the launcher had.
    LauncherLines lines;
    std::memcpy(lines.configFile, configFileAsRead, sizeof lines.configFile);
    lines.configuration = static_cast<int>(stack.configuration());
    lines.currentBooster = stack.currentBooster();
    lines.currentStage = stack.currentStage();
    lines.currentPayload = stack.currentPayload();
    std::vector<LineProblem> problems;  // padsim reports them; the load passes them by
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (line == nullptr) continue;
        if (ReadLauncherLine(line, lines, problems)) ParseScenarioLine(line, status);
    }
    std::memcpy(configFileAsRead, lines.configFile, sizeof configFileAsRead);
    std::memcpy(guidanceFileAsRead, lines.guidanceFile, sizeof guidanceFileAsRead);
    // The build keeps the interstage piece below the current stage on while
    // the saved sequence still waits to release it, and the fairing on while
    // its request waits (see ResumeAscent).
    stack.Load(lines.configuration, lines.currentBooster, lines.currentStage, lines.currentPayload,
               lines.pendingFairing ? FairingState::OnStack : FairingFromLine(lines.fairing),
               lines.sequencer == SequencerState::InterstagePending);

    CompleteHostPath(configFileAsRead, configFile);
    CompleteHostPath(guidanceFileAsRead, guidanceFile);
    ReadConfig();
    BuildVessel();
    ResumeAscent(*this, lines, oapiGetSimTime());
}

void MultistageVessel::ReadConfig() {
    ReadLauncherConfig(*this, configFile);
    // A file without a fairing has none to jettison.
    if (fairing.count < 1) stack.NoFairing();
}

void MultistageVessel::SaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    oapiWriteScenario_string(scn, "CONFIG_FILE", configFileAsRead);
    oapiWriteScenario_string(scn, "GUIDANCE_FILE", guidanceFileAsRead);
    oapiWriteScenario_int(scn, "CONFIGURATION", static_cast<int>(stack.configuration()));
    oapiWriteScenario_int(scn, "CURRENT_BOOSTER", stack.currentBooster());
    oapiWriteScenario_int(scn, "CURRENT_STAGE", stack.currentStage());
    oapiWriteScenario_int(scn, "CURRENT_PAYLOAD", stack.currentPayload());
    oapiWriteScenario_int(scn, "FAIRING", static_cast<int>(stack.fairing()));

    const double simTime = oapiGetSimTime();
    LauncherLines ascent;
    if (!stack.OnPad()) {
        ascent.flightTime = simTime - launchTime;
        ascent.sequencer = stack.sequencer();
        ascent.sinceSeparation = simTime - lastSeparationTime;
        ascent.telemetryTime = lastTelemetryTime;
    }
    ascent.pendingJettison = stack.jettisonRequested();
    ascent.pendingFairing = stack.fairingRequested();
    SaveAutopilotLines(stack.autopilot(), autopilot, guidance, simTime, ascent);
    for (const auto& [keyword, text] : AscentLineTexts(ascent)) oapiWriteScenario_string(scn, keyword, text.c_str());
}

}  // namespace multistage
