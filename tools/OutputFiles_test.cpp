// Every file padsim writes is whole or not there: under a file-size limit
// (SIGXFSZ ignored, so the writes fail rather than the process dying) each
// output is an error naming the file, exit 1, with the user's old file kept
// and nothing of the new one left beside it; killed while writing, the old
// file stands. padsim runs as its own process here, as a user runs it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "reliability/PadsimProcess.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;

const std::string demo = PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn";
const std::string tiny = PADSIM_EXAMPLES_DIR "/Scenarios/TinyPad.scn";

using reliability::PadsimProcessOptions;

struct Finished {
    int status = -1;  // exit status, or 128 + signal
    std::string err;
};

// padsim with these arguments in folder, its files limited to fileLimit
// bytes (0: no limit) and SIGXFSZ ignored; started is called with its
// process id once it runs, and may kill it.
Finished RunPadsimProcess(const std::vector<std::string>& arguments, const fs::path& folder, rlim_t fileLimit = 0,
                          const std::function<void(pid_t)>& started = {}) {
    PadsimProcessOptions options;
    options.folder = folder;
    options.fileLimit = fileLimit;
    options.started = started;
    const reliability::PadsimProcessEnd end = reliability::RunPadsimProcess(arguments, options);
    return {end.status, end.err};
}

// The names in folder, its own files and folders (the user's old file and
// the inputs), nothing half-written beside them.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputsWholeOrNothing, AFileSizeLimitIsAnErrorNamingTheFileAndKeepsTheOldOne) {
    test_support::ScratchFolder folder;
    folder.KeepIfTheTestFails();
    // Inputs made without a limit: a telemetry file and two shards.
    ASSERT_EQ(RunPadsimProcess({"run", demo, "--key", "1:P", "--until", "30"}, folder.path()).status, 0);
    for (const char* shard : {"1/2", "2/2"}) {
        const std::string name = std::string("shard-") + shard[0] + ".jsonl";
        const Finished made = RunPadsimProcess(
            {"dispersion", tiny, "--key", "1:P", "--until", "20", "--runs", "6", "--shard", shard, "-o", name},
            folder.path());
        ASSERT_EQ(made.status, 0) << made.err;
    }
    const std::string inputs = folder / "inputs";
    fs::create_directories(inputs);
    for (const char* name : {"telemetry.txt", "shard-1.jsonl", "shard-2.jsonl"}) {
        fs::rename(folder / name, fs::path(inputs) / name);
    }
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string target;  // below the output folder
    } cases[] = {
        {"--snapshot", {"run", tiny, "--until", "5", "--snapshot", "out/snapshot.json"}, "snapshot.json"},
        {"--record", {"run", tiny, "--until", "5", "--record", "out/record.jsonl"}, "record.jsonl"},
        {"--trace", {"run", tiny, "--until", "5", "--trace", "out/trace.jsonl"}, "trace.jsonl"},
        {"--save", {"run", tiny, "--until", "5", "--save", "out/saved.scn"}, "saved.scn"},
        {"--report", {"run", tiny, "--until", "5", "--report", "out"}, "report.html"},
        {"diagram", {"diagram", PADSIM_EXAMPLES_DIR "/Config/Multistage/Demo.ini", "-o", "out/stack.svg"}, "stack.svg"},
        {"plot", {"plot", inputs + "/telemetry.txt", "-o", "out/plot.svg"}, "plot.svg"},
        {"dispersion -o", {"dispersion", tiny, "--until", "5", "--runs", "3", "-o", "out/runs.jsonl"}, "runs.jsonl"},
        {"merge -o",
         {"dispersion", "merge", inputs + "/shard-1.jsonl", inputs + "/shard-2.jsonl", "-o", "out/all.jsonl"},
         "all.jsonl"},
    };
    const std::string old = "the user's old file\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = folder.path() / "out";
        fs::remove_all(out);
        fs::create_directories(out);
        const std::string target = (out / c.target).string();
        folder.Write("out/" + c.target, old);
        const Finished r = RunPadsimProcess(c.arguments, folder.path(), 512);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.target), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_EQ(folder.Read("out/" + c.target), old);
        EXPECT_EQ(Names(out), std::vector<std::string>{c.target}) << "nothing half-written beside it";
    }
}

TEST(OutputsWholeOrNothing, TelemetryCutByAFileSizeLimitIsSaid) {
    test_support::ScratchFolder folder;
    const Finished r = RunPadsimProcess({"run", demo, "--key", "1:P", "--until", "60"}, folder.path(), 2048);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("telemetry.txt: cut at 2048 bytes by the file-size limit"), std::string::npos) << r.err;
}

TEST(OutputsWholeOrNothing, KilledWhileWritingTheOldFileStandsAndNothingIsLeft) {
    test_support::ScratchFolder folder;
    const std::string old = "the user's old file\n";
    folder.Write("record.jsonl", old);
    bool sawWriting = false;
    const Finished r = RunPadsimProcess(
        {"run", demo, "--key", "1:P", "--until", "3000", "--record", "record.jsonl", "--every", "0.02"}, folder.path(),
        0, [&](pid_t child) {
            // Killed once the record has grown: some of it is written.
            for (int i = 0; i < 2000 && !sawWriting; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const std::string fd = "/proc/" + std::to_string(child) + "/fd";
                std::error_code ec;
                for (const auto& entry : fs::directory_iterator(fd, ec)) {
                    std::error_code ignored;
                    const fs::path written = fs::read_symlink(entry.path(), ignored);
                    if (written.string().find(folder.path().string()) == 0 &&
                        fs::file_size("/proc/" + std::to_string(child) + "/fd/" + entry.path().filename().string(),
                                      ignored) > 100000) {
                        sawWriting = true;
                    }
                }
            }
            ::kill(child, SIGKILL);
        });
    EXPECT_TRUE(sawWriting);
    EXPECT_EQ(r.status, 128 + SIGKILL);
    EXPECT_EQ(folder.Read("record.jsonl"), old);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // The launcher's telemetry is its own file, appended as it flies.
    EXPECT_EQ(left, (std::vector<std::string>{"record.jsonl", "telemetry.txt"}));
}

}  // namespace
}  // namespace padsim
