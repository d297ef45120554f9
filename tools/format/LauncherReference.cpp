// The launcher's configuration file, from the multistage reader's key table.

#include "format/ConfigReferences.h"
#include "multistage/ConfigReader.h"
#include "multistage/TelemetryLine.h"
#include "report/FlightRecorder.h"

namespace padsim::format {

using multistage::TelemetryColumn;
using multistage::TelemetryColumns;

namespace {

// Joins fixed prose to a Markdown table with one row per entry of TelemetryColumns. The rows
// follow that table, but the prose does not: the count of "eight numbers" and the "six decimals"
// are typed in and need editing when the columns or their format change.
std::string TelemetryTopic() {
    std::string text =
        "With `TELEMETRY=1` in `[MISC]` the launcher appends one line per second of flight to `telemetry.txt` in "
        "the folder padsim runs in: eight numbers separated by tabs, six decimals each. The file is never "
        "emptied: each flight follows the one before, and a flight time that goes back starts the next flight "
        "(`padsim plot` draws the last one unless `--flight N` says otherwise). The launcher opens the file, making "
        "it when it is missing, in its first frame (on the pad, for a launch): the file is there even when no "
        "line follows.\n\n"
        "| Column | Value | Unit | Meaning |\n|---|---|---|---|\n";
    // Numbered from 1, as a reader counts the columns of the text file; the increment inside the
    // row moves it on after use.
    int column = 1;
    for (const TelemetryColumn& c : TelemetryColumns) {
        // The three texts go in unescaped, so a vertical bar in a name, unit or meaning would
        // split the cell, and a line break would end the table.
        text += "| " + std::to_string(column++) + " | " + c.name + " | " + c.unit + " | " + c.meaning + " |\n";
    }
    // Drops the newline after the last row, so the topic ends without one. The text is never empty
    // here, because the heading rows are always present; with no columns it would be their newline
    // that goes.
    text.pop_back();
    return text;
}

// Lists the events with the conditions that trigger them. Just the orbit altitude is taken from
// the recorder's constant; the 0.95 lift-off level is typed here and again in the staging topic of
// LauncherReference, so the two must be changed together.
std::string ReportTopic() {
    // Turns metres into the kilometres the sentence uses. The cast makes std::to_string print a
    // whole number instead of six decimals, and it cuts rather than rounds: a constant of 120900
    // would read as 120.
    const std::string orbit = std::to_string(static_cast<int>(report::orbitPeriapsisAltitude / 1000));
    return "`padsim run --report DIR` and the summary of `padsim run` list these events:\n\n"
           "- lift-off: the main-engine level rises above 0.95 on the pad;\n"
           "- separations, named after the part that left (booster group 1, stage 1, interstage 1, fairing, "
           "payload 1);\n"
           "- main engine cut-off: the main-engine level falls to 0 in a frame in which nothing separated, with "
           "its reason (propellant out, the guidance `target` reached, a guidance `engine` ramp to 0, or the "
           "pilot);\n"
           "- in orbit: a vessel's periapsis reaches " +
           orbit +
           " km above the mean surface;\n"
           "- focus changes, landings and crashes.";
}

// The records' limits on what a key counts; the reader does not check them,
// padsim check reports entries past them.
void AddRecordLimits(std::vector<SectionReference>& sections) {
    // One cap, found by section and key together. The key alone is not enough: N occurs in both
    // BOOSTER_n and FAIRING, and ENG_n in both BOOSTER_n and STAGE_n, each with a constant of its
    // own.
    struct Limit {
        const char* section;
        const char* key;
        int most;
    };
    // The names are the placeholder spellings of the reference, with a literal n, not numbered
    // ones such as BOOSTER_1. An entry that matches no section and key adds nothing and reports
    // nothing, so a renamed key must be renamed here too. The caps come from the multistage
    // constants, which keeps the printed numbers in step with them.
    const Limit limits[] = {
        {"BOOSTER_n", "N", multistage::MaxBoostersPerGroup},
        {"BOOSTER_n", "ENG_n", multistage::MaxBoosterEngines},
        {"STAGE_n", "ENG_n", multistage::MaxStageEngines},
        {"FAIRING", "N", multistage::MaxFairingPieces},
    };
    for (SectionReference& section : sections) {
        for (KeyReference& key : section.keys) {
            for (const Limit& limit : limits) {
                if (section.name == limit.section && key.key == limit.key) {
                    // Extends the existing meaning in place, so a cap of 8 would add "; at most 8"
                    // at its end. Each pair stands once in the table, so one pass adds one suffix;
                    // a second pass over the same sections would add it again.
                    key.meaning += "; at most " + std::to_string(limit.most);
                }
            }
        }
    }
}

}  // namespace

// Puts together generated key sections and hand-written topics, as a new value on each call. The
// sections come from the format description that the check namespace supplies, and AddRecordLimits
// then adds the caps; the topics explain what a key table cannot, such as how keys combine, the
// order of staging and how released parts are named.
FormatReference LauncherReference() {
    FormatReference reference;
    reference.name = "launcher";
    reference.title = "Launcher configuration file (multistage)";
    // The shared INI rules close the introduction; the blank line before them makes them start a
    // paragraph of their own.
    reference.introduction =
        "A launcher is a vessel of a class whose class file says `Module = multistage` (the examples' class "
        "is `Multistage`). Its scenario block names this file with `CONFIG_FILE` (see docs/scenario.md); the "
        "file describes the stack from the bottom up: booster groups, stages, the pieces between stages, a "
        "fairing and payloads. z runs up the stack, in metres; x and y are across it. The sections follow in "
        "the order the launcher reads them.\n\n" +
        IniRules();
    reference.sections = ConfigSections(check::LauncherFormat());
    // Has to follow the assignment above, since it edits the rows already in reference.sections;
    // assigning them afterwards would lose the added limits.
    AddRecordLimits(reference.sections);
    // The worked figures hang together: 100 s × 1000000 N / 40000 kg is 2500 m/s, and 1000000 /
    // 2500 is 400 kg/s, the same as 40000 / 100. For a booster group N cancels, as thrust and tank
    // both grow by it, so one booster's values give the group's isp. With N = 4 and ANGLE = 45 the
    // boosters stand at 45, 135, 225 and 315 degrees. Backslashes in paths are doubled so that one
    // reaches the reader. The last two topics are built by the helpers above.
    reference.topics = {
        {"Per booster and per group",
         "`THRUST`, `FuelMass` and `EmptyMass` of a `BOOSTER_n` are those of one booster: a group of `N` "
         "boosters gives N × `THRUST` of thrust from one tank of N × `FuelMass` and weighs N × (`EmptyMass` + "
         "`FuelMass`) at lift-off. `OFF`, `SPEED` and `ROT_SPEED` are those of the first booster; booster j is "
         "turned about the stack's axis by `ANGLE` + (j - 1) × 360 / `N` degrees. The fairing's `EmptyMass`, "
         "`OFF`, `SPEED` and `ROT_SPEED` are per piece in the same way. Stage, interstage and payload values "
         "are those of the one part."},
        {"Specific impulse and burn time",
         "The file gives no specific impulse: it follows from `BurnTime`, the time a full tank lasts at full "
         "thrust: isp = `BurnTime` × thrust / `FuelMass` (m/s), with the thrust of one booster for a group "
         "(`THRUST`) and the stage's `Thrust` for a stage. At full level the propellant flows at thrust / isp = "
         "`FuelMass` / `BurnTime` kg/s. A part burns until its tank is empty, at whatever level it runs, never "
         "by a clock; a `FuelMass` of 0 gives an isp of 0 (no thrust at all). Example: `Thrust=1000000`, "
         "`BurnTime=100`, `FuelMass=40000` give 2500 m/s and 400 kg/s. The attitude thrusters draw from the "
         "current stage's tank with a million times its isp, so steering costs practically nothing."},
        {"Lift-off and staging",
         "The launcher stands on the pad until its main-engine level (the first stage's engine, set by the "
         "pilot or a guidance `engine` ramp) rises above 0.95: it then lifts off and every booster group with "
         "`BurnDelay` 0 ignites; a later group ignites `BurnDelay` seconds after lift-off. To leave the pad the "
         "thrust of stage 1 and the groups burning at lift-off must exceed the launcher's weight (`padsim check` "
         "prints thrust-to-weight per step; `padsim run` warns when it does not). Then:\n\n"
         "1. booster group 1 separates when its tank is empty (or J), then group 2, ...;\n"
         "2. stage k separates when its tank is empty (or J); the interstage piece above it leaves "
         "`SEPARATION_DELAY` s later; stage k + 1 ignites `IGNITE_DELAY` s after that (after the stage when "
         "there is no piece);\n"
         "3. the last stage never separates; payloads leave one per J (or `jettison()`) once it is reached and "
         "the fairing has gone (F or `fairing()`)."},
        {"Released parts",
         "Every part that leaves becomes a vessel of its own, of the class its `MODULE` names "
         "(`Config\\Vessels\\<MODULE>.cfg`; the default class `Stage` needs such a file too). A class file with "
         "`Module = spacecraft` makes the part a spacecraft, which reads `Config\\Spacecraft\\<vessel name>.ini`, or "
         "its class's "
         "file when that is missing; "
         "a class file without a module makes a passive body of its `Mass`, `Size` and `MeshName`. The "
         "vessels are named:\n\n"
         "| Part | Vessel name |\n|---|---|\n"
         "| booster j of a group | `<MESHNAME>_j` |\n"
         "| stage | its `MESHNAME` |\n"
         "| interstage piece | its `MeshName` |\n"
         "| fairing piece j | `<MESHNAME>_j` |\n"
         "| payload | its `Name`, else its whole `MESHNAME` text |\n\n"
         "A released part looks as its class makes it: a passive body shows its class file's `MeshName`, a "
         "spacecraft the mesh of its own file; the launcher's `MESHNAME` only names it. "
         "A payload served by the spacecraft module therefore needs `Config\\Spacecraft\\<Name>.ini` or "
         "`Config\\Spacecraft\\<MODULE>.ini`; `padsim check` on the launcher file or on its scenario says when "
         "both are missing. The payload numbered by `FOCUS` takes the "
         "input focus when it is released."},
        {"Keys",
         "On the launcher in focus, acting when the key is released and not while Shift, Ctrl or Alt is "
         "held:\n\n"
         "| Key | Action |\n|---|---|\n"
         "| P | first press: read the guidance file (`GUIDANCE_FILE`) and fly it; when it cannot be read nothing "
         "happens and P may be tried again. Next press: the autopilot is off for good; throttle and attitude stay "
         "as last set |\n"
         "| J | drop the current booster group, stage, interstage piece or, at the last stage with the fairing "
         "gone, the next payload |\n"
         "| F | drop the fairing (on the pad: it leaves in the first frame after lift-off) |"},
        {"Meshes",
         "A mesh name is a file below the host folder's `Meshes` folder without its ending: `Demo\\DemoStage1` is "
         "`Meshes/Demo/DemoStage1.msh`. The files are plain text: `MSHX1`, `GROUPS n`, then per group an "
         "optional `LABEL name`, `GEOM <vertices> <triangles>`, one `x y z` line per vertex (m, in the part's own "
         "frame) and one `i j k` line per triangle (vertex indices from 0). The launcher places each mesh at its "
         "part's `OFF`; its size and mass come from `HEIGHT`, `DIAMETER` and the masses, never from the mesh. A "
         "missing mesh is a warning of `padsim check` and `padsim run`."},
        {"Telemetry", TelemetryTopic()},
        {"Flight report events", ReportTopic()},
    };
    return reference;
}

}  // namespace padsim::format
