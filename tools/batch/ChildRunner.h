#pragma once
// Batch flights, each in a forked child of its own. The modules keep
// module-wide tables (streams, textures, lift curves, sound identifiers), so
// two worlds must never share a process: a child starts from the parent's
// memory, flies one job, hands back its result as text and exits. A child
// that crashes, hangs or exits early costs its own job only.
// A child dies with its parent, however the parent ends (Interrupts.h).

#include <cstddef>
#include <functional>
#include <string>

namespace padsim::batch {

enum class ChildEnding {
    Finished,  // the job returned; `output` holds what it returned
    Failed,    // the job threw, or the child exited without a result
    Crashed,   // the child was ended by a signal
    TimedOut,  // the child ran past the time bound and was killed
};

struct ChildOutcome {
    std::size_t job = 0;
    ChildEnding ending = ChildEnding::Failed;
    std::string output;  // the job's result, whole (Finished only)
    std::string reason;  // what went wrong, in words (all endings but Finished)
};

struct RunnerOptions {
    int jobs = 1;               // children at once; below 1 counts as 1
    double timeoutSeconds = 0;  // wall time one child may take, s; 0 is no bound
};

// Runs work(job) in a forked child for every job in [0, jobCount), at most
// options.jobs children at once, and hands each outcome to onOutcome in the
// parent, in job order: an outcome that arrives early waits for the ones
// before it, so results stream and at most a window of them is held.
// The parent must not have flown a world itself (the children would inherit
// its module tables). work's standard output is discarded so the parent's
// own output stays clean; its standard error is the parent's.
void RunInChildren(std::size_t jobCount, const RunnerOptions& options,
                   const std::function<std::string(std::size_t job)>& work,
                   const std::function<void(ChildOutcome&&)>& onOutcome);

// The children to run at once when the user gives no --jobs: one per core.
int DefaultJobs();

}  // namespace padsim::batch
