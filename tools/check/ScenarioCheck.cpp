/*
 * Checks a scenario together with the files its vessels lead to, and renders the outcome as text
 * or JSON. CheckScenario finds the host folder, opens the scenario's own group of findings, parses
 * the text, binds the class of each vessel and hands multistage and spacecraft vessels to
 * ScenarioChecker for their files. The checker appends a group for each further file to the shared
 * result and remembers the paths it has seen, so a file shared by several vessels is reported
 * once. Sorting and counting come last, because a later vessel can still add findings to an
 * earlier group.
 */
#include "check/ScenarioCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "HostPaths.h"
#include "check/CheckRun.h"
#include "check/FileKind.h"
#include "check/FilesLookedFor.h"
#include "check/GuidanceCheck.h"
#include "check/PadHeading.h"
#include "check/PartClasses.h"
#include "check/TargetCoast.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/PathResolve.h"
#include "padsim/ScenarioFile.h"

namespace padsim::check {

namespace {

namespace fs = std::filesystem;

// The line's value when it starts with key, as the modules match it: letter
// case aside, the first blank-delimited word after the key.
bool LineValue(const std::string& line, const std::string& key, std::string& value) {
    if (line.size() < key.size() || !sim::EqualIgnoringCase(std::string_view(line).substr(0, key.size()), key)) {
        return false;
    }
    const std::size_t start = line.find_first_not_of(" \t", key.size());
    // For "GUIDANCE_FILE Config\A.txt old" the key is 13 characters long, start is 14 and the
    // value is Config\A.txt. When no blank follows the word, the length computed from npos is
    // still huge and substr takes the rest of the line.
    value = start == std::string::npos ? "" : line.substr(start, line.find_first_of(" \t", start) - start);
    return true;
}

// The file's line number of each of a block's lines: the reader keeps the
// lines trimmed and without the blank ones between them.
std::vector<int> BlockLineNumbers(const std::string& text, const sim::ScenarioVessel& vessel) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= so that text after the last newline, even if empty, is stored as a line;
    // start then becomes size + 1 and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t\r\f\v");
        // The trimming has to match the reader's, because the block's lines are found below by
        // plain equality.
        line = first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(" \t\r\f\v") - first + 1);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    std::vector<int> numbers;
    std::size_t at = static_cast<std::size_t>(vessel.line);  // the line after the "name:class" line, 0-based
    for (const std::string& blockLine : vessel.lines) {
        while (at < lines.size() && lines[at] != blockLine) ++at;
        numbers.push_back(at < lines.size() ? static_cast<int>(at) + 1 : vessel.line);
        // Stepping past the match gives two identical lines of a block their own numbers.
        ++at;
    }
    return numbers;
}

// The line "file:12: expected ..." of an engine message, or 0.
int LineOfMessage(const std::string& message, const std::string& file) {
    if (message.rfind(file + ":", 0) != 0) return 0;
    // Reading starts behind the whole file name, so a colon inside the path does no harm; atoi
    // stops at the next colon and gives 0 when no digits follow.
    return std::atoi(message.c_str() + file.size() + 1);
}

// Follows the vessels of one scenario and writes into the caller's result by reference, so that
// result must outlive the checker and must already hold the scenario's group as its first element.
class ScenarioChecker {
public:
    ScenarioChecker(ScenarioCheckResult& result, std::string root, bool hostModules)
        : result_(result), root_(std::move(root)), hostModules_(hostModules) {}

    // Fetch this anew for each use: appending a group may move the vector's elements, and a
    // reference kept across Configuration or Guidance would then dangle.
    Findings& ScenarioFindings() { return result_.files.front().findings; }

    // Leaves the severity of a passive body at its default, a warning, unlike the payloads of a
    // launcher, where it is an error.
    ClassBinding Bind(const std::string& className, int line, const std::string& whose) {
        return BindClass(root_, className, ScenarioFindings(), line, whose);
    }

    // The file a line names, resolved below the host folder; a finding at the
    // line when it does not exist, leads outside the host folder (nothing
    // of such a file is read or shown) or is no regular file.
    std::optional<std::string> Named(const std::string& value, int line, const std::string& what) {
        std::string refusal;
        const std::optional<std::string> path = sim::FindInHostFolder(root_, value, &refusal);
        // Tested before the path itself, so that a refused name is reported with its reason and
        // not as a missing file.
        if (!refusal.empty()) {
            Add(ScenarioFindings(), line, Severity::Error, what + " " + value + ": refused: " + refusal);
            return std::nullopt;
        }
        std::error_code ec;
        if (path && fs::is_regular_file(*path, ec)) return path;
        // A directory is let through to the "no such file" message below; what is neither a
        // regular file nor a directory is refused here, before anything opens it.
        if (path && !fs::is_directory(*path, ec)) {
            Add(ScenarioFindings(), line, Severity::Error,
                what + " " + value + ": refused: it is not a regular file (a device or a pipe)");
            return std::nullopt;
        }
        Add(ScenarioFindings(), line, Severity::Error,
            what + " " + value + ": no such file (looked for " + sim::MapHostPath(root_ + "/" + value) + ")");
        return std::nullopt;
    }

    bool FirstTime(const std::string& path) {
        std::error_code ec;
        // Canonical paths make two spellings of one file, by way of a link or a "..", count as the
        // same. Asking also marks the file as seen, so ask once per use.
        const std::string key = fs::weakly_canonical(path, ec).string();
        return checked_.insert(key).second;
    }

    // false when the file was checked already, for another vessel.
    bool Configuration(const std::string& path, const std::string& what) {
        if (!FirstTime(path)) return false;
        FileFindings group{path, what, {}};
        CheckResult check;
        std::string error;
        if (!RunCheckInHost(path, root_, hostModules_, check, error)) {
            Add(group.findings, 0, Severity::Error, error);
        } else {
            group.findings = std::move(check.findings);
        }
        result_.files.push_back(std::move(group));
        return true;
    }

    // The program read, for the checks that need the launcher beside it;
    // the file's findings once, however many launchers fly it.
    std::vector<GuidanceLineReading> Guidance(const std::string& path, const std::string& what, std::size_t& group) {
        const bool first = FirstTime(path);
        std::string text, error;
        FileKind kind = FileKind::Guidance;
        std::vector<GuidanceLineReading> program;
        Findings findings;
        if (!DetectFileKind(path, text, kind, error)) {
            Add(findings, 0, Severity::Error, error.substr(error.find(": ") + 2));
        } else {
            GuidanceCheckResult check = CheckGuidanceText(path, text);
            findings = std::move(check.findings);
            program = std::move(check.program);
        }
        // Taken before the push, so it is the index the new group is about to get.
        group = result_.files.size();
        if (first) {
            result_.files.push_back(FileFindings{path, what, std::move(findings)});
        } else {
            // On a repeat the group is found by comparing the stored path; 0, the scenario's
            // group, remains when none matches.
            group = 0;
            for (std::size_t i = 0; i < result_.files.size(); ++i) {
                if (result_.files[i].file == path) group = i;
            }
        }
        return program;
    }

    // The files a vessel of the scenario looks for that no configuration names.
    void LookedFor(const sim::ScenarioVessel& vessel, const ClassBinding& binding) {
        AddLookedForFindings(vessel.name, FilesLookedFor(root_, vessel.className, binding.module), vessel.line,
                             ScenarioFindings());
    }

    void Spacecraft(const std::string& vesselName, const std::string& className, int line, const std::string& whose) {
        // This spelling serves the message; the lookup itself goes through SpacecraftFileOf, which
        // tries the vessel's name before its class.
        const std::string value = "Config\\Spacecraft\\" + vesselName + ".ini";
        const std::string path = SpacecraftFileOf(root_, vesselName, className);
        if (path.empty()) {
            const std::string classValue = "Config\\Spacecraft\\" + className + ".ini";
            Add(ScenarioFindings(), line, Severity::Error,
                whose + "a spacecraft named " + vesselName + " reads " + value + " or, without it, its class's " +
                    classValue +
                    ", and neither exists: it is built from the defaults, without mesh or mass (looked for " +
                    sim::MapHostPath(root_ + "/" + value) + " and " + sim::MapHostPath(root_ + "/" + classValue) + ")");
            return;
        }
        // The return value is of no use here: when two vessels share a class file, the second
        // simply adds no group.
        Configuration(path, "spacecraft configuration of " + vesselName);
    }

    void Launcher(const sim::ScenarioVessel& vessel, const std::string& text) {
        std::string configFile, guidanceFile;
        // configLine starts at the vessel because it is used for findings about the configuration;
        // guidanceLine can start at 0, as it is read only after a GUIDANCE_FILE line has set it.
        int configLine = vessel.line, guidanceLine = 0;
        const std::vector<int> lineNumbers = BlockLineNumbers(text, vessel);
        for (std::size_t i = 0; i < vessel.lines.size(); ++i) {
            std::string value;
            const int line = lineNumbers[i];
            // There is no break, so with a repeated key the last line wins, and its number moves
            // along with its value.
            if (LineValue(vessel.lines[i], "CONFIG_FILE", value))
                configFile = value, configLine = line;
            else if (LineValue(vessel.lines[i], "GUIDANCE_FILE", value))
                guidanceFile = value, guidanceLine = line;
        }
        // No return here: the guidance file is still checked, just without the checks that need a
        // launcher model.
        if (configFile.empty()) {
            Add(ScenarioFindings(), vessel.line, Severity::Error,
                vessel.name + " has no CONFIG_FILE line: the launcher reads no configuration and is an empty vessel");
        }
        LauncherModel model;
        bool haveModel = false;
        if (!configFile.empty()) {
            if (const auto path = Named(configFile, configLine, "CONFIG_FILE")) {
                const bool first = Configuration(*path, "launcher configuration of " + vessel.name);
                std::string error;
                // Runs even when the file was checked before, because this launcher's payloads and
                // coasts need the model. Should it fail, haveModel stays false and both are
                // skipped.
                haveModel = ReadLauncherInHost(*path, root_, hostModules_, model, error);
                if (haveModel) {
                    Payloads(model);
                    // A configuration's parts once, under the first launcher flying it.
                    if (first) {
                        AddLookedForFindings(vessel.name + "'s released parts", PartFilesLookedFor(root_, model),
                                             configLine, ScenarioFindings());
                    }
                }
            }
        }
        if (guidanceFile.empty()) {
            Add(ScenarioFindings(), vessel.line, Severity::Warning,
                vessel.name + " has no GUIDANCE_FILE line: P will not engage the autopilot");
        } else if (const auto path = Named(guidanceFile, guidanceLine, "GUIDANCE_FILE")) {
            std::size_t group = 0;
            const std::vector<GuidanceLineReading> program = Guidance(*path, "guidance file of " + vessel.name, group);
            // These findings go to the scenario, where the vessel's stand on the pad is written.
            AddPadHeadingFindings(vessel.name, PadStandOf(vessel), program, guidanceFile, ScenarioFindings());
            // The coasts depend on the launcher, so a program flown by two launchers collects
            // findings from both in its one group. An index is used to reach it because references
            // do not survive growth of the vector.
            if (haveModel) AddTargetCoastFindings(program, StagingCoasts(model), result_.files[group].findings);
        }
    }

    // Each payload a spacecraft serves is a file of its own to check; the
    // launcher's check has said already which classes or files are missing.
    void Payloads(const LauncherModel& model) {
        for (int p = 0; p < model.payloadCount; ++p) {
            const multistage::PayloadRec& payload = model.payloads[p];
            Findings ignored;
            const ClassBinding binding = BindClass(root_, payload.module, ignored, 0, "");
            if (!binding.ok || !sim::EqualIgnoringCase(binding.module, "spacecraft")) continue;
            const std::string file = SpacecraftFileOf(root_, payload.name, payload.module);
            if (!file.empty()) Configuration(file, "spacecraft configuration of " + std::string(payload.name));
        }
    }

private:
    ScenarioCheckResult& result_;
    std::string root_;
    bool hostModules_ = false;  // the user named the host folder (--root)
    // Canonical paths entered by FirstTime; the scenario's own path is not among them.
    std::set<std::string> checked_;
};

}  // namespace

bool CheckScenario(const std::string& file, const std::string& text, const std::string& root,
                   ScenarioCheckResult& result, std::string& error) {
    // Clears whatever the caller passed in, so a reused result does not carry over old groups or
    // counts.
    result = ScenarioCheckResult{};
    result.file = file;
    std::string host;
    if (!ResolveRootAbove(root, file, "Scenarios", host, error)) return false;
    std::error_code ec;
    // Paths are built later as root + "/" + name, so trailing slashes are taken off: "/a/b/."
    // normalises to "/a/b/" and ends as "/a/b". The size test keeps a bare "/" from becoming
    // empty.
    result.hostFolder = fs::absolute(host, ec).lexically_normal().string();
    while (result.hostFolder.size() > 1 && result.hostFolder.back() == '/') result.hostFolder.pop_back();
    // Has to come before the checker is used, since ScenarioFindings returns the first element of
    // files.
    result.files.push_back({file, "scenario", {}});
    ScenarioChecker checker(result, result.hostFolder, !root.empty());

    sim::Scenario scenario;
    std::string parseError;
    if (!sim::ParseScenarioText(text, file, scenario, parseError)) {
        const int line = LineOfMessage(parseError, file);
        // The finding carries file and line itself, so they are cut from the message: "x.scn:3:
        // expected a state" becomes "expected a state". Without a line number the prefix is
        // "x.scn: ".
        const std::string prefix = file + ":" + (line > 0 ? std::to_string(line) + ":" : std::string()) + " ";
        Add(checker.ScenarioFindings(), line, Severity::Error,
            parseError.rfind(prefix, 0) == 0 ? parseError.substr(prefix.size()) : parseError);
    } else {
        if (scenario.vessels.empty()) {
            Add(checker.ScenarioFindings(), 0, Severity::Warning, "no vessel: BEGIN_SHIPS holds no block");
        }
        for (const sim::ScenarioVessel& vessel : scenario.vessels) {
            const ClassBinding binding = checker.Bind(vessel.className, vessel.line, vessel.name + ": ");
            // A refused class has its error already, and without a module in force there is
            // nothing to say which files the vessel would read.
            if (!binding.ok) continue;
            checker.LookedFor(vessel, binding);
            // Vessels of other modules and passive bodies end with the class and looked-for
            // findings.
            if (sim::EqualIgnoringCase(binding.module, "multistage"))
                checker.Launcher(vessel, text);
            else if (sim::EqualIgnoringCase(binding.module, "spacecraft"))
                checker.Spacecraft(vessel.name, vessel.className, vessel.line, vessel.name + ": ");
        }
    }
    for (FileFindings& group : result.files) {
        std::stable_sort(group.findings.begin(), group.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        // The counts add up over the groups, which is why they have to start from the cleared
        // result.
        Tally(group.findings, result.errors, result.warnings);
    }
    return true;
}

std::string ScenarioCheckText(const ScenarioCheckResult& result) {
    std::string out;
    for (const FileFindings& group : result.files) {
        // A group without findings still gets its line, so the reader sees that the file was
        // checked.
        out += group.file + ": " + group.what + (group.findings.empty() ? ": nothing found" : "") + "\n";
        out += FindingLines(group.file, group.findings);
    }
    out += "\n" + CountText(result.errors, result.warnings) + " in " + std::to_string(result.files.size()) +
           (result.files.size() == 1 ? " file\n" : " files\n");
    return out;
}

nlohmann::json ScenarioCheckJson(const ScenarioCheckResult& result) {
    using nlohmann::json;
    // Made an array from the start, because a default json value is null until something is
    // pushed.
    json files = json::array();
    for (const FileFindings& group : result.files) {
        // The braces hold pairs whose first member is a string, which the library turns into one
        // object per file.
        files.push_back(
            {{"file", group.file}, {"what", group.what}, {"findings", FindingsJson(group.file, group.findings)}});
    }
    return {{"file", result.file}, {"kind", "scenario"},      {"hostFolder", result.hostFolder},
            {"files", files},      {"errors", result.errors}, {"warnings", result.warnings}};
}

}  // namespace padsim::check
