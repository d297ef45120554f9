/*
 * Runs numbered jobs in forked children and hands their outcomes to a callback in job order.
 * RunInChildren loops over three steps: start children while there is room, deliver what is ready,
 * then poll the pipes for output, ends and overruns. In the child, RunChild sends a tag byte and a
 * text through its pipe; in the parent, Finish turns those bytes and the exit status into an
 * outcome. A job that has started is running, held or delivered, and the loop relies on this to
 * make progress.
 */
#include "batch/ChildRunner.h"
#include "batch/Interrupts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include "padsim/Physics.h"

namespace padsim::batch {

namespace {

using Clock = std::chrono::steady_clock;

// The first byte a child writes tells a result from an error text, so that
// a job that returns an empty string still counts as finished.
constexpr char ResultTag = 'R';
constexpr char ErrorTag = 'E';

// A running child as the parent sees it. The parent owns readEnd and closes it when the child is
// done; received gathers the tag byte and the text after it, piece by piece.
struct Child {
    std::size_t job = 0;
    pid_t pid = -1;
    int readEnd = -1;
    std::string received;
    Clock::time_point started;
};

// One write may take only part of a long result, so the loop moves on by what was accepted, and a
// write interrupted by a signal is repeated.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Does not return, so the child never runs on into the parent's loop. Whatever work throws is
// caught here and becomes an error text with exit status 3.
[[noreturn]] void RunChild(int writeEnd, std::size_t job, const std::function<std::string(std::size_t)>& work) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    std::string message;
    char tag = ResultTag;
    try {
        message = work(job);
    } catch (const std::exception& e) {
        tag = ErrorTag;
        message = std::string("the flight threw: ") + e.what();
    } catch (...) {
        tag = ErrorTag;
        message = "the flight threw an unknown exception";
    }
    WriteAll(writeEnd, &tag, 1);
    WriteAll(writeEnd, message.data(), message.size());
    ::close(writeEnd);
    // _exit does not flush stdio, so anything work left in those buffers is written out here.
    std::fflush(nullptr);
    // _exit: the parent's static objects (loaded libraries, open streams)
    // are the parent's to tear down, not every child's.
    ::_exit(tag == ResultTag ? 0 : 3);
}

std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = ::strsignal(signal);
        return "the child was ended by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
    }
    if (WIFEXITED(status)) return "the child exited with status " + std::to_string(WEXITSTATUS(status));
    return "the child ended in an unknown way";
}

// The time bound is tested first because a child killed for it also shows a signal and would
// otherwise count as Crashed. With exit status 0, "Rok" gives Finished with "ok", and "R" alone
// gives Finished with an empty output. "Eboom" with status 3 gives Failed with the reason "boom";
// with nothing received, the exit status is the reason.
ChildOutcome Finish(Child& child, int status, bool timedOut, double timeoutSeconds) {
    ChildOutcome outcome;
    outcome.job = child.job;
    if (timedOut) {
        outcome.ending = ChildEnding::TimedOut;
        outcome.reason = "the child ran past the time bound of " + std::to_string(timeoutSeconds) + " s";
    } else if (WIFSIGNALED(status)) {
        outcome.ending = ChildEnding::Crashed;
        outcome.reason = DescribeStatus(status);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !child.received.empty() &&
               child.received[0] == ResultTag) {
        outcome.ending = ChildEnding::Finished;
        outcome.output = child.received.substr(1);
    } else {
        outcome.ending = ChildEnding::Failed;
        outcome.reason = !child.received.empty() && child.received[0] == ErrorTag ? child.received.substr(1)
                                                                                  : DescribeStatus(status);
    }
    return outcome;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Takes the reaped child off the interrupt registry, so that a later signal does not kill or
    // wait for a process id that is no longer this child's.
    ChildEnded(pid);
    return status;
}

}  // namespace

int DefaultJobs() {
    // The library returns 0 when it cannot tell the number of cores.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

void RunInChildren(std::size_t jobCount, const RunnerOptions& options,
                   const std::function<std::string(std::size_t)>& work,
                   const std::function<void(ChildOutcome&&)>& onOutcome) {
    const std::size_t parallel = static_cast<std::size_t>(std::max(1, options.jobs));
    // Made here once, the flight model's one-time tables come to every
    // child with the parent's memory.
    sim::PrepareFlightModel();
    // Outcomes are delivered in job order; a hung early job must not let the
    // held ones grow without bound, so no job starts further than this ahead
    // of the first one not yet delivered.
    const std::size_t window = 4 * parallel;
    std::vector<Child> running;
    std::map<std::size_t, ChildOutcome> held;
    std::size_t nextJob = 0, nextToDeliver = 0;

    // Stops at the first gap: with 1 and 2 held and 0 still running nothing is delivered, and once
    // 0 arrives all three go out in turn.
    auto deliverReady = [&] {
        for (auto it = held.find(nextToDeliver); it != held.end(); it = held.find(nextToDeliver)) {
            onOutcome(std::move(it->second));
            held.erase(it);
            ++nextToDeliver;
        }
    };

    while (nextToDeliver < jobCount) {
        // With 2 jobs at once the window is 8: while job 0 hangs, jobs 1 to 7 may start, but job 8
        // waits until 0 is delivered.
        while (running.size() < parallel && nextJob < jobCount && nextJob < nextToDeliver + window) {
            int ends[2];
            if (::pipe(ends) != 0) {
                // A job that cannot start still gets an outcome; without one, delivery would stop
                // at its number for good.
                held[nextJob] = ChildOutcome{nextJob, ChildEnding::Failed, "",
                                             "no pipe for the child: " + std::string(std::strerror(errno))};
                ++nextJob;
                continue;
            }
            // Fork copies unwritten buffers, and the child flushes its own before it exits, so
            // text left here could come out twice.
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            const pid_t pid = ForkChild();
            if (pid == 0) {
                ::close(ends[0]);
                for (const Child& other : running) ::close(other.readEnd);
                RunChild(ends[1], nextJob, work);
            }
            ::close(ends[1]);
            // Closing the parent's write end above lets the read end report end-of-file when the
            // child ends. It also keeps children forked later from inheriting it.
            if (pid < 0) {
                ::close(ends[0]);
                held[nextJob] = ChildOutcome{nextJob, ChildEnding::Failed, "",
                                             "no child process: " + std::string(std::strerror(errno))};
                ++nextJob;
                continue;
            }
            running.push_back(Child{nextJob, pid, ends[0], {}, Clock::now()});
            ++nextJob;
        }
        deliverReady();
        // Polling no pipes with no time bound would block for ever. With no child running, every
        // started job has just been delivered, so the loop goes on to start more or ends.
        if (running.empty()) continue;

        std::vector<pollfd> polls;
        polls.reserve(running.size());
        for (const Child& child : running) polls.push_back(pollfd{child.readEnd, POLLIN, 0});
        int waitMilliseconds = -1;
        if (options.timeoutSeconds > 0) {
            double soonest = options.timeoutSeconds;
            const auto now = Clock::now();
            for (const Child& child : running) {
                const double elapsed = std::chrono::duration<double>(now - child.started).count();
                soonest = std::min(soonest, options.timeoutSeconds - elapsed);
            }
            // With a bound of 10 s and children at 3 s and 7.5 s, soonest is 2.5 and the wait 2501
            // ms. The extra millisecond avoids waking just short of the deadline; an overdue child
            // gives 0, and a wait cut at 60 s is simply worked out again.
            waitMilliseconds = static_cast<int>(std::clamp(soonest * 1000.0 + 1.0, 0.0, 60'000.0));
        }
        // After an interrupted poll the pass goes on with revents still 0, so it only checks the
        // time bounds.
        if (::poll(polls.data(), polls.size(), waitMilliseconds) < 0 && errno != EINTR) break;

        const auto now = Clock::now();
        // Backwards, because erasing entry i shifts those after it; the lower entries still match
        // their places in polls.
        for (std::size_t i = running.size(); i-- > 0;) {
            Child& child = running[i];
            bool ended = false;
            if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[65536];
                // Output is drained while the child runs, since a full pipe would block its write.
                // One pass reads at most one buffer, and the rest waits for the next poll.
                const ssize_t n = ::read(child.readEnd, buffer, sizeof buffer);
                if (n > 0) {
                    child.received.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ended = true;
                }
            }
            bool timedOut = false;
            // A child whose output ended in this same pass is not counted as timed out, even if it
            // is past the bound.
            if (!ended && options.timeoutSeconds > 0 &&
                std::chrono::duration<double>(now - child.started).count() >= options.timeoutSeconds) {
                ::kill(child.pid, SIGKILL);
                ended = timedOut = true;
            }
            if (!ended) continue;
            ::close(child.readEnd);
            const int status = WaitFor(child.pid);
            held[child.job] = Finish(child, status, timedOut, options.timeoutSeconds);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        deliverReady();
    }
    // Only reached early when poll itself failed: leave no child behind.
    for (Child& child : running) {
        ::kill(child.pid, SIGKILL);
        ::close(child.readEnd);
        WaitFor(child.pid);
        held[child.job] = ChildOutcome{child.job, ChildEnding::Failed, "", "the runner could not wait for the child"};
    }
    for (; nextJob < jobCount; ++nextJob) {
        held[nextJob] = ChildOutcome{nextJob, ChildEnding::Failed, "", "the runner stopped before this job started"};
    }
    // After a normal end held is empty. After a failed poll it has an outcome for every job not
    // yet delivered, and the map's ordering keeps them in job order.
    for (auto& [job, outcome] : held) onOutcome(std::move(outcome));
}

}  // namespace padsim::batch
