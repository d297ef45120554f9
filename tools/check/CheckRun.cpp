#include "check/CheckRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "check/ConfigFormat.h"
#include "check/HostWarnings.h"
#include "check/LauncherChecks.h"
#include "check/LookupIndex.h"
#include "check/SpacecraftChecks.h"
#include "check/UnreadEntries.h"
#include "check/ValueChecks.h"

namespace padsim::check {

namespace {

void Append(Findings& to, Findings from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Padded(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

bool ReadFile(const std::string& file, const std::string& root, ModuleReading& reading, std::string& error) {
    std::string hostFolder;
    ConfigKind kind;
    if (!ResolveConfigRoot(root, file, hostFolder, error)) return false;
    if (!DetectConfigKind(file, kind, error)) return false;
    return ReadThroughModule(kind, file, hostFolder, reading, error);
}

}  // namespace

bool RunCheck(const std::string& file, const std::string& root, CheckResult& result, std::string& error) {
    ModuleReading reading;
    if (!ReadFile(file, root, reading, error)) return false;
    result = CheckResult{};
    result.file = file;
    result.kind = reading.kind;
    result.hostFolder = reading.hostFolder;
    const ConfigFormat& format = reading.kind == ConfigKind::Launcher ? LauncherFormat() : SpacecraftFormat();
    result.moduleName = format.moduleName;
    const LookupIndex index(reading.lookups);

    Findings& findings = result.findings;
    Append(findings, UnreadEntries(format, *reading.document, index));
    Append(findings, ValueProblems(format, *reading.document, reading.lookups));
    Append(findings, HostWarningFindings(reading.hostWarnings, reading.lookups, *reading.document));
    if (reading.kind == ConfigKind::Launcher) {
        const LauncherModel model = LauncherModelFromLookups(reading.lookups);
        result.staging = PlanStaging(model);
        Append(findings, LauncherFindings(model, result.staging, *reading.document));
        // The records here are rebuilt from the lookups; the module's own
        // build must weigh the same, or the table below would mislead.
        const double mass = result.staging.liftOffMass;
        if (std::fabs(reading.builtMass - mass) > 1e-6 * std::max(1.0, mass)) {
            Add(findings, 0, Severity::Warning,
                "the module built " + Shown(reading.builtMass) + " kg where this check counts " + Shown(mass) +
                    " kg: the staging table may be off");
        }
    } else {
        Append(findings, SpacecraftFindings(reading.lookups, *reading.document));
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if (a.line != b.line) return a.line < b.line;
        return a.severity == Severity::Error && b.severity != Severity::Error;
    });
    for (const Finding& f : findings) (f.severity == Severity::Error ? result.errors : result.warnings) += 1;
    return true;
}

bool ReadLauncher(const std::string& file, const std::string& root, LauncherModel& model, std::string& error) {
    ModuleReading reading;
    if (!ReadFile(file, root, reading, error)) return false;
    if (reading.kind != ConfigKind::Launcher) {
        error = file + ": a spacecraft file, not a launcher file";
        return false;
    }
    model = LauncherModelFromLookups(reading.lookups);
    return true;
}

std::string CheckText(const CheckResult& result) {
    std::string out = result.file + ": " +
                      (result.kind == ConfigKind::Launcher ? "launcher" : "spacecraft") + " configuration, read by the " +
                      result.moduleName + " module (host folder " + result.hostFolder + ")\n";
    for (const Finding& f : result.findings) {
        out += result.file + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " +
               SeverityName(f.severity) + ": " + f.text + "\n";
    }
    if (result.kind == ConfigKind::Launcher && !result.staging.steps.empty()) {
        out += "\nStaging as the sequence flies it, in vacuum at full thrust (the fairing carried to the end):\n";
        const std::vector<std::pair<std::string, std::size_t>> columns = {
            {"step", 30}, {"mass at ignition", 18}, {"at burn-out", 13}, {"thrust", 12}, {"isp", 10},
            {"burn time", 11}, {"delta-v", 10}, {"T/W", 6}, {"total delta-v", 15}};
        std::string header = "  ";
        for (std::size_t i = 0; i < columns.size(); ++i) header += Padded(columns[i].first, columns[i].second, i > 0);
        out += header + "\n";
        for (const StagingStep& s : result.staging.steps) {
            const std::vector<std::string> cells = {
                s.label, Fixed(s.ignitionMass, 0) + " kg", Fixed(s.burnoutMass, 0) + " kg",
                Fixed(s.thrust / 1000.0, 1) + " kN", Fixed(s.isp, 0) + " m/s", Fixed(s.burnTime, 1) + " s",
                Fixed(s.deltaV, 0) + " m/s", Fixed(s.thrustToWeight, 2), Fixed(s.cumulativeDeltaV, 0) + " m/s"};
            std::string row = "  ";
            for (std::size_t i = 0; i < cells.size(); ++i) row += Padded(cells[i], columns[i].second, i > 0);
            out += row + "\n";
        }
        if (!result.staging.stalledAt.empty()) {
            out += "  (the sequence stops at " + result.staging.stalledAt + ": it never burns out)\n";
        }
    }
    out += "\n" + std::to_string(result.errors) + (result.errors == 1 ? " error, " : " errors, ") +
           std::to_string(result.warnings) + (result.warnings == 1 ? " warning\n" : " warnings\n");
    return out;
}

nlohmann::json CheckJson(const CheckResult& result) {
    using nlohmann::json;
    json findings = json::array();
    for (const Finding& f : result.findings) {
        findings.push_back({{"file", result.file},
                            {"line", f.line},
                            {"severity", SeverityName(f.severity)},
                            {"text", f.text}});
    }
    json out{{"file", result.file},
             {"kind", result.kind == ConfigKind::Launcher ? "launcher" : "spacecraft"},
             {"module", result.moduleName},
             {"hostFolder", result.hostFolder},
             {"findings", findings},
             {"errors", result.errors},
             {"warnings", result.warnings}};
    if (result.kind == ConfigKind::Launcher) {
        json steps = json::array();
        for (const StagingStep& s : result.staging.steps) {
            steps.push_back({{"step", s.label},
                             {"ignitionMass", s.ignitionMass},
                             {"burnoutMass", s.burnoutMass},
                             {"thrust", s.thrust},
                             {"isp", s.isp},
                             {"burnTime", s.burnTime},
                             {"deltaV", s.deltaV},
                             {"thrustToWeight", s.thrustToWeight},
                             {"cumulativeDeltaV", s.cumulativeDeltaV}});
        }
        out["staging"] = {{"steps", steps},
                          {"liftOffMass", result.staging.liftOffMass},
                          {"liftOffThrust", result.staging.liftOffThrust},
                          {"stalledAt", result.staging.stalledAt.empty() ? json(nullptr) : json(result.staging.stalledAt)}};
    }
    return out;
}

}  // namespace padsim::check
