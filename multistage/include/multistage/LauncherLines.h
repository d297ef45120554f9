#pragma once
// The launcher's scenario lines as one table: the load reads a block through
// it, the save writes the ascent lines through it, and padsim reads a block
// the same way to tell the user what the load could not use.
//
// The seven counter lines come first and keep their meaning and order. The
// ascent lines after them say what a resumed ascent needs that the counters
// cannot tell: the flight and guidance clocks, the staging sequence, the
// requests still pending and where the autopilot was. An older reader passes
// them by, and a block without them loads as it always did.
//
// No line holds a simulation time: a loaded scenario starts its clock at 0.
// The two clocks of a flight are saved as the flight time (s since lift-off)
// and the guidance time (the guidance file's own times), every other moment
// as the seconds from it to the save. A save right after a load thus writes
// the lines it read, to the bit.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScenarioLineSpec.h"
#include "multistage/LauncherRecords.h"
#include "multistage/StackState.h"

namespace multistage {

// Where the roll programme stood.
struct RollProgress {
    double elapsed = 0;  // s since the roll entry ran
    int phase = 0;       // 0 pitch-over, 1 steering
    int done = 0;        // 1: within its limits, waiting for the rotation to stop
};

// The autopilot's last attitude sample, from which the next frame takes its
// rates.
struct AttitudeSample {
    double age = 0;                                   // s before the save
    double pitch = 0, bank = 0, heading = 0;          // rad
    double dt = 0;                                    // s between the last two samples
    double pitchRate = 0, yawRate = 0, rollRate = 0;  // rad/s
};

struct LauncherLines {
    // The counter lines, as read: any number (StackState says what each
    // means). A line that does not parse, or is missing, leaves its field as
    // it was.
    char configFile[NameSize] = {};    // CONFIG_FILE, as written in the scenario
    char guidanceFile[NameSize] = {};  // GUIDANCE_FILE, as written
    int configuration = 0;             // CONFIGURATION
    int currentBooster = 1;            // CURRENT_BOOSTER
    int currentStage = 1;              // CURRENT_STAGE
    int currentPayload = 1;            // CURRENT_PAYLOAD
    int fairing = 0;                   // FAIRING

    // Staging, saved in flight only.
    std::optional<double> flightTime;         // FLIGHT_TIME: at the save, s
    std::optional<SequencerState> sequencer;  // SEQUENCER
    std::optional<double> sinceSeparation;    // SINCE_SEPARATION: s since the last stage or interstage release
    std::optional<double> telemetryTime;      // TELEMETRY_TIME: flight time of the last telemetry line, s
    // Requests that the staging sequence had not taken yet.
    bool pendingJettison = false;  // PENDING_JETTISON 1
    bool pendingFairing = false;   // PENDING_FAIRING 1

    // The autopilot, saved once P has engaged it.
    std::optional<AutopilotState> autopilot;      // AUTOPILOT: engaged or switched off for good
    std::optional<std::uint64_t> guidanceDigest;  // GUIDANCE_DIGEST: of the program flown (GuidanceDigest)
    std::optional<long long> entriesRun;          // GUIDANCE_DONE: entries that have run, in file order
    std::optional<double> guidanceTime;           // GUIDANCE_TIME: at the save, s
    std::optional<int> programmes;                // PROGRAMMES: the active-programme word
    std::optional<double> rampElapsed;            // RAMP_ELAPSED: s the engine ramp has run
    std::optional<RollProgress> roll;             // ROLL_PROGRAMME: elapsed, phase, done
    std::optional<double> pitchElapsed;           // PITCH_ELAPSED: s the pitch programme has run
    std::optional<AttitudeSample> sample;         // ATTITUDE_SAMPLE
};

// Something a block says that the load cannot use: the line's keyword and
// what was expected. The load goes on without it (the silent default); padsim
// shows it as a warning at the line.
struct LineProblem {
    std::string keyword;
    std::string expected;
};

// A file name as the scenario gives it, with the host folder in front
// (config_text::HostFolderPrefix), cut to the field.
void CompleteHostPath(const char* nameAsRead, char (&path)[NameSize]);

// The keyword of the table that a line starts with (matched as the launcher
// matches its keywords: the start of the line, letter case ignored), or null.
const char* LauncherLineKeyword(const char* line);

// Every line of the table, in table order, as a reference describes it.
std::vector<ScenarioLineSpec> LauncherLineSpecs();

// Every keyword of the table, in table order.
std::vector<const char*> LauncherLineKeywords();

// Reads one line of a block into lines. An ascent line whose value is not
// as its table entry expects leaves its field unset and adds a problem. Returns
// whether the host is to read the line too: every line but FAIRING.
bool ReadLauncherLine(const char* line, LauncherLines& lines, std::vector<LineProblem>& problems);

// The ascent lines that lines holds, in table order: keyword and value text.
// Numbers are written so that they read back to the same bits.
std::vector<std::pair<const char*, std::string>> AscentLineTexts(const LauncherLines& lines);

}  // namespace multistage
