// A batch ended from outside leaves nothing behind: no child (spinning in a
// faulty module's time step, it would burn a core until killed by hand) and,
// whatever can be caught, no scratch folder; and a scratch folder's name
// cannot be planted beforehand.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"

namespace padsim::batch {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// /proc/<pid>/stat; empty once the process is gone. A process that ends
// while its file is read makes the read fail (ESRCH), which a stream turns
// into an exception: the file is read with read(2) instead.
std::string StatOf(const fs::path& file) {
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// The processes whose parent is pid, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = StatOf(entry.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && state != 'Z') children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// Ended: no such process, or one that only waits to be reaped.
bool Ended(pid_t pid) {
    const std::string stat = StatOf("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return true;
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
}

template <class Condition>
bool Within(double seconds, Condition condition) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// build/bin/padsim with these words, TMPDIR set, its output discarded.
pid_t StartPadsim(const std::vector<std::string>& words, const std::string& temp) {
    std::vector<std::string> all{PADSIM_BINARY_DIR "/bin/padsim"};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& w : all) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string tmpdir = "TMPDIR=" + temp;
    std::vector<char*> envp{tmpdir.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Whatever an assertion cuts short, the batch and its flights end with the
// test: a spinning flight left behind burns a core for ever.
struct EndedWithTheTest {
    pid_t padsim;
    bool reaped = false;
    ~EndedWithTheTest() {
        if (padsim <= 0 || reaped) return;
        for (const pid_t child : ChildrenOf(padsim)) ::kill(child, SIGKILL);
        ::kill(padsim, SIGKILL);
        ::waitpid(padsim, nullptr, 0);
    }
};

// A host folder whose one vessel is served by a module that never returns
// from its time step.
class SpinningBatch : public ::testing::Test {
protected:
    SpinningBatch() {
        host.InstallModule(PADSIM_TEST_MODULE_DIR "/libSpinner.so");
        host.WriteClass("Spinning", "Module = Spinner\n");
        scenario = host.WriteScenario("Spin.scn",
                                      "BEGIN_SHIPS\nTop:Spinning\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n");
        fs::create_directory(temp);
    }
    test_support::HostFolder host;
    std::string scenario, temp = host / "tmp";
};

TEST_F(SpinningBatch, AKilledDispersionLeavesNoChildAndNoScratchFolder) {
    struct Case {
        const char* name;
        int signal;
    };
    // SIGKILL cannot be caught: the scratch folder's janitor removes it.
    for (const Case& c :
         {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"SIGHUP", SIGHUP}, Case{"SIGKILL", SIGKILL}}) {
        SCOPED_TRACE(c.name);
        const pid_t padsim = StartPadsim({"dispersion", scenario, "--root", host.root(), "--until", "10", "--runs", "3",
                                          "--jobs", "2", "--timeout", "0", "-o", host / "runs.jsonl"},
                                         temp);
        ASSERT_GT(padsim, 0);
        EndedWithTheTest guard{padsim};
        std::vector<pid_t> children;
        // The scratch folder's janitor and the spinning flight (a loaded
        // machine may take a while to start them).
        ASSERT_TRUE(Within(60, [&] { return (children = ChildrenOf(padsim)).size() >= 2; })) << "no flight started";
        EXPECT_FALSE(fs::is_empty(temp)) << "a scratch folder while it runs";
        ::kill(padsim, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(padsim, &status, 0), padsim);
        guard.reaped = true;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        for (const pid_t child : children) {
            EXPECT_TRUE(Within(10, [&] { return Ended(child); })) << "child " << child << " outlived its parent";
            if (!Ended(child)) ::kill(child, SIGKILL);
        }
        EXPECT_TRUE(Within(10, [&] { return fs::is_empty(temp); })) << "a scratch folder left behind";
        for (const auto& entry : fs::directory_iterator(temp)) fs::remove_all(entry.path());
    }
}

// The name of tune's scratch folder used to be padsim-tune-<pid>: a link
// planted there had the candidates' guidance written wherever it led.
TEST(TuneScratch, APlantedNameIsNeitherFollowedNorLeftBehind) {
    test_support::ScratchFolder folder;
    const fs::path temp = folder.path() / "tmp", victim = folder.path() / "victim";
    fs::create_directories(temp);
    fs::create_directories(victim);
    const fs::path planted = temp / ("padsim-tune-" + std::to_string(::getpid()));
    fs::create_directory_symlink(victim, planted);
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> previous = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("TMPDIR", temp.c_str(), 1);
    const test_support::PadsimResult r = test_support::Padsim(
        {"tune", PADSIM_EXAMPLES_DIR "/Scenarios/TinyPad.scn", "--key", "1:P", "--until", "600", "--dt", "0.1",
         "--periapsis", "210", "--apoapsis", "260", "--budget", "2", "--jobs", "2", "-o", folder / "best.txt"});
    previous ? ::setenv("TMPDIR", previous->c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::exists(folder / "best.txt")) << r.err;
    EXPECT_TRUE(fs::is_empty(victim)) << "written through the planted link";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{planted.filename().string()}) << "a scratch folder left behind";
}

}  // namespace
}  // namespace padsim::batch
