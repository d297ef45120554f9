#pragma once
// padsim as a user runs it: the built program, started in a folder of the
// test's own, its standard output kept in summary.txt and its standard
// error in errors.txt there. For what only the whole program shows (its
// exit status, the files it writes where it runs); a test of a command's
// logic runs it in-process (PadsimCommand.h). Header only: the paths are
// those of the test's build.

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace test_support {

// A file of the examples or of the build, quoted for the command line.
inline std::string ExampleArgument(const std::string& relative) {
    return "'" + std::string(PADSIM_EXAMPLES_DIR) + "/" + relative + "'";
}
inline std::string BuildArgument(const std::string& relative) {
    return "'" + std::string(PADSIM_BINARY_DIR) + "/" + relative + "'";
}

struct ProgramRun {
    int status = 0;       // as std::system returns it: 0 when padsim exited with 0
    std::string command;  // for the failure message
};

// arguments: as on the command line after "padsim", quoted where needed.
inline ProgramRun RunPadsimProgram(const ScratchFolder& folder, const std::string& arguments) {
    ProgramRun run;
    run.command = "cd '" + folder.path().string() + "' && " + BuildArgument("bin/padsim") + " " + arguments +
                  " > summary.txt 2> errors.txt";
    run.status = std::system(run.command.c_str());
    return run;
}

// The snapshot JSON a run wrote in its folder.
inline nlohmann::json SnapshotIn(const ScratchFolder& folder, const std::string& name = "snapshot.json") {
    return nlohmann::json::parse(ReadFile(folder / name));
}

// The snapshot's vessel of that name; null when there is none.
inline const nlohmann::json* VesselNamed(const nlohmann::json& snapshot, const std::string& name) {
    for (const nlohmann::json& v : snapshot["vessels"]) {
        if (v["name"] == name) return &v;
    }
    return nullptr;
}

}  // namespace test_support
