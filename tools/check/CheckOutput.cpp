/*
 * Turns a finished CheckResult into the two reports of a configuration check, a text for people
 * and a JSON value for programs. Both are built from the same result without changing it, and
 * neither writes anything itself: the caller prints what is returned. The findings and the count
 * line come from shared helpers, while the staging table is laid out here. The text rounds its
 * numbers and adds units; the JSON passes them on as they are.
 */
#include "check/CheckOutput.h"

#include <cstdio>

namespace padsim::check {

namespace {

// Fixed(1500, 1) gives "1500.0". Text too long for the buffer would be cut by snprintf, not
// written past its end.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Cells keep at least one blank between them, however long they are.
std::string Padded(const std::string& text, std::size_t width, bool right) {
    // A cell as wide as its column or wider gets one blank and pushes the rest of its row to the
    // right; nothing is cut off.
    if (text.size() >= width) return right ? " " + text : text + " ";
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

}  // namespace

std::string CheckText(const CheckResult& result) {
    std::string out = result.file + ": " + (result.kind == ConfigKind::Launcher ? "launcher" : "spacecraft") +
                      " configuration, read by the " + result.moduleName + " module (host folder " + result.hostFolder +
                      ")\n";
    out += FindingLines(result.file, result.findings);
    // A spacecraft has no staging, and a launcher of which no stage was read has no steps; both
    // get the findings and the counts alone.
    if (result.kind == ConfigKind::Launcher && !result.staging.steps.empty()) {
        out += "\nStaging as the sequence flies it, in vacuum at full thrust (the fairing carried to the end):\n";
        // Header and rows take their widths from here by index, so a column added here needs its
        // cell at the same place in the list below.
        const std::vector<std::pair<std::string, std::size_t>> columns = {
            {"step", 30},      {"mass at ignition", 18}, {"at burn-out", 13}, {"thrust", 12},       {"isp", 10},
            {"burn time", 11}, {"delta-v", 10},          {"T/W", 6},          {"total delta-v", 15}};
        std::string header = "  ";
        // The first column holds labels and is set to the left; the others hold numbers and are
        // set to the right.
        for (std::size_t i = 0; i < columns.size(); ++i) header += Padded(columns[i].first, columns[i].second, i > 0);
        out += header + "\n";
        for (const StagingStep& s : result.staging.steps) {
            // Thrust is stored in newtons and shown in kilonewtons: 1500000 becomes "1500.0 kN".
            const std::vector<std::string> cells = {s.label,
                                                    Fixed(s.ignitionMass, 0) + " kg",
                                                    Fixed(s.burnoutMass, 0) + " kg",
                                                    Fixed(s.thrust / 1000.0, 1) + " kN",
                                                    Fixed(s.isp, 0) + " m/s",
                                                    Fixed(s.burnTime, 1) + " s",
                                                    Fixed(s.deltaV, 0) + " m/s",
                                                    Fixed(s.thrustToWeight, 2),
                                                    Fixed(s.cumulativeDeltaV, 0) + " m/s"};
            std::string row = "  ";
            for (std::size_t i = 0; i < cells.size(); ++i) row += Padded(cells[i], columns[i].second, i > 0);
            out += row + "\n";
        }
        if (!result.staging.stalledAt.empty()) {
            out += "  (the sequence stops at " + result.staging.stalledAt + ": it never burns out)\n";
        }
    }
    out += "\n" + CountText(result.errors, result.warnings) + "\n";
    return out;
}

nlohmann::json CheckJson(const CheckResult& result) {
    using nlohmann::json;
    const json findings = FindingsJson(result.file, result.findings);
    json out{{"file", result.file},         {"kind", result.kind == ConfigKind::Launcher ? "launcher" : "spacecraft"},
             {"module", result.moduleName}, {"hostFolder", result.hostFolder},
             {"findings", findings},        {"errors", result.errors},
             {"warnings", result.warnings}};
    // The staging key is left out for a spacecraft, but a launcher has it even when its list of
    // steps is empty.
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
        // An empty stalledAt becomes null, so a reader need not treat an empty string as a special
        // case. Both arms are wrapped in json because the conditional operator needs one common
        // type.
        out["staging"] = {
            {"steps", steps},
            {"liftOffMass", result.staging.liftOffMass},
            {"liftOffThrust", result.staging.liftOffThrust},
            {"stalledAt", result.staging.stalledAt.empty() ? json(nullptr) : json(result.staging.stalledAt)}};
    }
    return out;
}

}  // namespace padsim::check
