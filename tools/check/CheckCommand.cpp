// padsim check FILE.ini: what the module reads of a configuration file.

#include <memory>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "check/CheckOutput.h"
#include "check/FileKind.h"
#include "check/GuidanceCheck.h"
#include "check/ScenarioCheck.h"
#include "padsim/DisplayText.h"

namespace padsim {

namespace {

// Filled in by the command-line parser and read once the command runs. The guidance path takes
// only the file name and the json flag from it.
struct CheckOptions {
    std::string file;
    // Empty unless --root is given, and handed on unchanged to CheckScenario and RunCheck.
    std::string root;
    bool json = false;
};

// Exit status 1 both for a file that cannot be checked and for one with an
// error: either way the file is not ready to fly.
int CheckGuidance(const CheckOptions& o, const std::string& text, CommandIo& io) {
    const check::GuidanceCheckResult result = check::CheckGuidanceText(o.file, text);
    if (o.json) {
        io.out << sim::Displayable(check::GuidanceCheckJson(result)).dump(2) << "\n";
    } else {
        io.out << check::GuidanceCheckText(result);
    }
    // Warnings alone leave the status at 0.
    return result.errors > 0 ? 1 : 0;
}

int CheckScenario(const CheckOptions& o, const std::string& text, CommandIo& io) {
    check::ScenarioCheckResult result;
    std::string error;
    // On false only the message is written, to err; out stays empty, so no half-made report or
    // JSON reaches a reader of the output.
    if (!check::CheckScenario(o.file, text, o.root, result, error)) {
        io.err << "padsim check: " << error << "\n";
        return 1;
    }
    if (o.json) {
        io.out << sim::Displayable(check::ScenarioCheckJson(result)).dump(2) << "\n";
    } else {
        io.out << check::ScenarioCheckText(result);
    }
    return result.errors > 0 ? 1 : 0;
}

// DetectFileKind gives back both the kind and the text it read. The guidance and scenario checks
// take that text, while RunCheck is given the path.
int Check(const CheckOptions& o, CommandIo& io) {
    std::string error, text;
    check::FileKind kind = check::FileKind::Configuration;
    if (!check::DetectFileKind(o.file, text, kind, error)) {
        io.err << "padsim check: " << error << "\n";
        return 1;
    }
    if (kind == check::FileKind::Guidance) return CheckGuidance(o, text, io);
    if (kind == check::FileKind::Scenario) return CheckScenario(o, text, io);
    check::CheckResult result;
    if (!check::RunCheck(o.file, o.root, result, error)) {
        io.err << "padsim check: " << error << "\n";
        return 1;
    }
    if (o.json) {
        io.out << sim::Displayable(check::CheckJson(result)).dump(2) << "\n";
    } else {
        io.out << sim::DisplayText(check::CheckText(result));
    }
    return result.errors > 0 ? 1 : 0;
}

// Constructed during static initialisation, since nothing in this file calls it by name.
const CommandRegistration registration{Command{
    "check",
    "Read a launcher or spacecraft file, a guidance file or a scenario as padsim and its modules will, and report "
    "what they make of it",
    [](CLI::App& app) -> std::function<int(CommandIo&)> {
        // The parser writes into these fields after this lambda has returned, so they cannot be
        // locals. The app holds references to them, and the returned function's copy of the
        // pointer keeps them alive until the check has run.
        auto o = std::make_shared<CheckOptions>();
        app.add_option("FILE", o->file, "Launcher or spacecraft configuration (.ini), guidance file or scenario")
            ->required();
        app.add_option("--root", o->root,
                       "Host folder (default: the folder above the file's Config or Scenarios folder)");
        app.add_flag("--json", o->json, "Print the findings and the staging table as JSON");
        return [o](CommandIo& io) { return Check(*o, io); };
    }}};

}  // namespace
}  // namespace padsim
