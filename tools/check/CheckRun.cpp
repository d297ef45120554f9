/*
 * Takes one configuration file from its path to a sorted list of findings. The host folder is
 * resolved first, then the file's kind is detected and the file read through its module. The
 * document and lookups of that single reading feed every group of checks, and each group's
 * findings are appended to one list. A launcher also has its staging planned before the checks
 * that use the plan. ReadLauncher and ReadLauncherInHost share the reading step but stop at the
 * model.
 */
#include "check/CheckRun.h"

#include <algorithm>
#include <cmath>

#include "check/ConfigFormat.h"
#include "check/ExhaustFamilies.h"
#include "check/HostWarnings.h"
#include "check/LauncherChecks.h"
#include "check/LookupIndex.h"
#include "check/PartClasses.h"
#include "check/ReadsDifferently.h"
#include "check/SpacecraftChecks.h"
#include "check/UnreadEntries.h"
#include "check/ValueChecks.h"
#include "check/ValueRanges.h"

namespace padsim::check {

namespace {

// Takes the list by value, so the temporary a checker returns is emptied by moves instead of
// having its texts copied.
void Append(Findings& to, Findings from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

bool ReadIn(const std::string& file, const std::string& hostFolder, bool hostModules, ModuleReading& reading,
            std::string& error) {
    // Has no value until DetectConfigKind returns true, so it must not be read before that test.
    ConfigKind kind;
    if (!DetectConfigKind(file, kind, error)) return false;
    return ReadThroughModule(kind, file, hostFolder, hostModules, reading, error);
}

}  // namespace

bool RunCheck(const std::string& file, const std::string& root, CheckResult& result, std::string& error) {
    std::string hostFolder;
    if (!ResolveConfigRoot(root, file, hostFolder, error)) return false;
    return RunCheckInHost(file, hostFolder, !root.empty(), result, error);
}

bool RunCheckInHost(const std::string& file, const std::string& hostFolder, bool hostModules, CheckResult& result,
                    std::string& error) {
    ModuleReading reading;
    if (!ReadIn(file, hostFolder, hostModules, reading, error)) return false;
    // Cleared only once the reading has succeeded: on false the caller's result is as it was, and
    // a reused one carries over no findings or counts.
    result = CheckResult{};
    result.file = file;
    result.kind = reading.kind;
    result.hostFolder = reading.hostFolder;
    const ConfigFormat& format = reading.kind == ConfigKind::Launcher ? LauncherFormat() : SpacecraftFormat();
    result.moduleName = format.moduleName;
    const LookupIndex index(reading.lookups);

    Findings& findings = result.findings;
    Append(findings, UnreadEntries(format, *reading.document, index));
    Append(findings, ReadsDifferently(*reading.document));
    Append(findings, ValueProblems(format, *reading.document, reading.lookups));
    Append(findings, RangeProblems(reading.kind, reading.lookups));
    Append(findings, HostWarningFindings(reading.hostWarnings, reading.lookups, *reading.document));
    if (reading.kind == ConfigKind::Launcher) {
        const LauncherModel model = LauncherModelFromLookups(reading.lookups);
        // Must come before the calls below, which read the plan. For a spacecraft, staging keeps
        // its default value.
        result.staging = PlanStaging(model);
        Append(findings, LauncherFindings(model, result.staging, *reading.document));
        Append(findings, StagingTableProblems(result.staging));
        Append(findings, PartClassFindings(model, *reading.document, reading.hostFolder));
        // The records here are rebuilt from the lookups; the module's own
        // build must weigh the same, or the table below would mislead.
        const double mass = result.staging.liftOffMass;
        // The tolerance is relative above 1 kg and absolute below it: at 500000 kg a difference up
        // to 0.5 kg passes, at 0.2 kg one up to 1e-6 kg.
        if (std::fabs(reading.builtMass - mass) > 1e-6 * std::max(1.0, mass)) {
            Add(findings, 0, Severity::Warning,
                "the module built " + Shown(reading.builtMass) + " kg where this check counts " + Shown(mass) +
                    " kg: the staging table may be off");
        }
    } else {
        Append(findings, SpacecraftFindings(reading.lookups, *reading.document));
        Append(findings, ExhaustFamilyFindings(*reading.document));
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if (a.line != b.line) return a.line < b.line;
        return a.severity == Severity::Error && b.severity != Severity::Error;
    });
    Tally(findings, result.errors, result.warnings);
    return true;
}

bool ReadLauncher(const std::string& file, const std::string& root, LauncherModel& model, std::string& error) {
    std::string hostFolder;
    if (!ResolveConfigRoot(root, file, hostFolder, error)) return false;
    return ReadLauncherInHost(file, hostFolder, !root.empty(), model, error);
}

// Runs none of the checks, so findings never stop a launcher from being read. The model is written
// only on success.
bool ReadLauncherInHost(const std::string& file, const std::string& hostFolder, bool hostModules, LauncherModel& model,
                        std::string& error) {
    ModuleReading reading;
    if (!ReadIn(file, hostFolder, hostModules, reading, error)) return false;
    if (reading.kind != ConfigKind::Launcher) {
        error = file + ": a spacecraft file, not a launcher file";
        return false;
    }
    model = LauncherModelFromLookups(reading.lookups);
    return true;
}

}  // namespace padsim::check
