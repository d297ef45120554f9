#pragma once
// The launcher vessel: the stack description read from its configuration
// file, the run-time counters and flags that staging and flight share, and the
// operations that build the vessel and take it apart.
//
// Frames and units: every VECTOR3 below is in the launcher's vessel frame
// (left-handed, z up the stack) unless it says otherwise; m, kg, s, N, m/s,
// rad/s, and degrees where a field says so.
//
// The launcher's frame along z: the origin sits on the centre of the current
// stage (its OFF z), for stage 1 as for every later stage. Configured
// positions (OFF, ENG_n) are in the configuration's own frame; the build,
// the mesh rebuild, the separations' placing and the centre-of-mass shift
// all subtract the current stage's OFF z from them. A stage 1 at OFF z 0
// makes both frames one.

#include <array>
#include <optional>

#include "Angles.h"
#include "OrbiterAPI.h"
#include "VesselAPI.h"
#include "flight/Autopilot.h"
#include "flight/Telemetry.h"
#include "multistage/Guidance.h"
#include "multistage/LauncherRecords.h"
#include "multistage/StackState.h"

namespace multistage {

using config_text::DegreesToRadians;
using config_text::RadiansToDegrees;

// The records it reads are its own fields: the reader fills them in place.
class MultistageVessel : public VESSEL, public LauncherRecords {
public:
    MultistageVessel(OBJHANDLE handle, int model);

    // Scenario block: lines, file names, configuration file, build.
    void LoadState(FILEHANDLE scn, VESSELSTATUS* status);
    void SaveState(FILEHANDLE scn);

    // Fills the records, counts and the module-wide stream and texture tables
    // from configFile.
    void ReadConfig();
    // Declares the stack still on according to the flight state; on the pad
    // it starts a fresh launch (counters to 1).
    void BuildVessel();
    // Redraws the parts still on after a separation moved the counters.
    void RebuildMeshes();
    void PrecomputeDragInertiaSets();
    void ApplyDragInertiaSet(const DragInertiaSet& set);

    // The separations. Each releases its part as new vessels, lightens,
    // re-rates and redraws the launcher and moves its counters.
    void SeparateBoosterGroup();         // group currentBooster
    void SeparateStage();                // stage currentStage
    void SeparateInterstage(int piece);  // the piece between stage piece and piece + 1
    void SeparateFairing();              // its pieces, when still on
    void SeparatePayload(int payload);   // normally currentPayload

    StackState stack;  // configuration, counters, staging sequence, fairing, autopilot, requests
    // Read-only views of two counters for the telemetry sample, which reads
    // them by these names; the rest of the module reads them from stack.
    const int& currentBooster = stack.currentBooster();
    const int& currentStage = stack.currentStage();
    double launchTime = 0;  // simulation time of lift-off, s
    // 0-3 pitch, 4-7 bank, 8-11 yaw
    std::array<THRUSTER_HANDLE, AttitudeThrusterCount> attThrusters{};
    // The host's maximum thrust of each attitude thruster (N) as the
    // autopilot asked it; none until asked, and none again once the
    // thrusters are made anew or re-rated. They have no reference isp, so
    // the figure does not depend on the air and holds from frame to frame.
    std::array<std::optional<double>, AttitudeThrusterCount> attThrustMax{};
    char configFile[NameSize] = {};    // completed path
    char guidanceFile[NameSize] = {};  // completed path
    double lastSeparationTime = 0;     // simulation time, s
    double lastTelemetryTime = 0;      // flight time of the last line, s
    TelemetryLog telemetryLog;         // telemetry.txt, open from the first time step on
    GuidanceProgram guidance;          // empty until the guidance file is read
    AutopilotRecord autopilot;         // this launcher's own working record

    // The two file names as the scenario gave them, written back by the save.
    char configFileAsRead[NameSize] = {};
    char guidanceFileAsRead[NameSize] = {};
};

}  // namespace multistage
