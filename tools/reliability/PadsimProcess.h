#pragma once
// padsim run as its own process, as a user runs it, for the tests that must
// see how it ends: its exit status or the signal that ended it, whether it
// ended in time, and what it wrote, under a file-size limit if asked.
// Header-only: the tests include it, the command does not.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace padsim::reliability {

inline const std::string padsimProgram = PADSIM_BINARY_DIR "/bin/padsim";

struct PadsimProcessOptions {
    std::filesystem::path folder = ".";  // its working folder
    rlim_t fileLimit = 0;                // bytes, each file it writes; 0: none (SIGXFSZ then ignored)
    double timeLimit = 0;                // s of wall time before it is killed; 0: none
    std::function<void(pid_t)> started;  // called once it runs; may kill it
};

struct PadsimProcessEnd {
    int status = -1;  // exit status, or 128 + the signal that ended it
    bool timedOut = false;
    std::string out, err;
};

inline PadsimProcessEnd RunPadsimProcess(const std::vector<std::string>& arguments,
                                         const PadsimProcessOptions& options = {}) {
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0) return {};
    if (::pipe(errPipe) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
        if (::chdir(options.folder.c_str()) != 0) ::_exit(125);
        if (options.fileLimit > 0) {
            const struct rlimit limit { options.fileLimit, options.fileLimit };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        }
        std::vector<char*> argv{const_cast<char*>(padsimProgram.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(126);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (options.started) options.started(child);
    PadsimProcessEnd end;
    // Both pipes read as they fill, so that a talkative run never blocks.
    for (int fd : {outPipe[0], errPipe[0]}) ::fcntl(fd, F_SETFL, O_NONBLOCK);
    const auto start = std::chrono::steady_clock::now();
    bool outOpen = true, errOpen = true;
    char buffer[8192];
    while (outOpen || errOpen) {
        bool read = false;
        for (auto [fd, open, text] : {std::tuple{outPipe[0], &outOpen, &end.out}, {errPipe[0], &errOpen, &end.err}}) {
            if (!*open) continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text->append(buffer, static_cast<std::size_t>(n));
                read = true;
            } else if (n == 0 || errno != EAGAIN) {
                *open = false;
            }
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (options.timeLimit > 0 && elapsed > options.timeLimit && !end.timedOut) {
            end.timedOut = true;
            ::kill(child, SIGKILL);
        }
        if (!read) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return end;
}

}  // namespace padsim::reliability
