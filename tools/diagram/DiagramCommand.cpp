// padsim diagram FILE.ini -o stack.svg: the launcher drawn to scale.

#include <filesystem>
#include <memory>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "HostPaths.h"
#include "check/CheckRun.h"
#include "diagram/StackDiagram.h"
#include "padsim/OutputFile.h"

namespace padsim {

namespace {

struct DiagramOptions {
    std::string file;
    std::string output;
    std::string root;
};

int Fail(CommandIo& io, const std::string& message) {
    io.err << "padsim diagram: " << message << "\n";
    return 1;
}

// The output path is checked before the launcher is read, and the file is written only once the
// whole drawing exists, so a launcher that cannot be read or drawn leaves the output untouched.
// Each failure prints one message and returns 1.
int Diagram(const DiagramOptions& o, CommandIo& io) {
    std::string error;
    if (!CheckOutputPath("-o", o.output, error)) return Fail(io, error);
    check::LauncherModel model;
    if (!check::ReadLauncher(o.file, o.root, model, error)) return Fail(io, error);
    const std::string svg = diagram::StackDiagramSvg(model, std::filesystem::path(o.file).filename().string());
    // An empty string is how StackDiagramSvg says that the model has no parts to draw.
    if (svg.empty())
        return Fail(
            io, o.file + ": the module reads no part of a stack from it (no stage, booster group, fairing or payload)");
    if (!sim::WriteOutputFile(o.output, svg, error, "-o " + o.output)) return Fail(io, error);
    io.out << "padsim diagram: " << o.file << " drawn to " << o.output << "\n";
    return 0;
}

const CommandRegistration registration{Command{
    "diagram", "Draw a launcher file's stack to scale as SVG", [](CLI::App& app) -> std::function<int(CommandIo&)> {
        // The options are filled when the command line is parsed, after this function has
        // returned. They therefore live on the heap, and the copy of the pointer in the returned
        // function keeps them alive until the command runs.
        auto o = std::make_shared<DiagramOptions>();
        app.add_option("FILE", o->file, "Launcher configuration file (.ini)")->required();
        app.add_option("-o,--output", o->output, "SVG file to write")->required();
        app.add_option("--root", o->root, "Host folder (default: the folder above the file's Config folder)");
        return [o](CommandIo& io) { return Diagram(*o, io); };
    }}};

}  // namespace
}  // namespace padsim
