#pragma once
// A batch (tune, dispersion) ended from outside. Its children and scratch
// folders must not outlive it: a child that spins goes on burning a core,
// and a scratch folder left in the temporary folder stays for ever.
//
// SIGINT, SIGTERM and SIGHUP: CleanUpOnInterrupt blocks them in the calling
// thread, and so in every thread it starts afterwards, and hands them to a
// watcher thread of its own. The watcher kills every child still running
// (SIGKILL), waits until each has ended, removes every scratch folder still
// registered, and ends the process by the same signal, so that the caller
// sees what ended it. The work is done in a thread, not in a signal handler,
// where removing a folder tree is not safe.
//
// SIGKILL cannot be caught: the children die with the parent all the same
// (ForkChild sets each child's parent-death signal), and each scratch folder
// has a janitor, a small process that waits for its owner's end, however it
// comes, and then removes the folder.

#include <sys/types.h>

#include <functional>
#include <string>

namespace padsim::batch {

// Installs the watcher, once per process; later calls do nothing. Call it
// before any thread is started, so that none of them takes the signals.
void CleanUpOnInterrupt();

// fork() with the registry held, so that an interrupt sees every child that
// exists: the child is registered before the watcher can look. In the child
// the signals are unblocked again, it dies with the thread that forked it,
// and it ends at once when that parent was gone before it could say so.
// Returns as fork() does.
pid_t ForkChild();

// The child has been waited for: no longer one to kill.
void ChildEnded(pid_t child);

// A folder of one's own below the system's temporary folder, made by mkdtemp
// (mode 0700, a name no one can plant beforehand), removed with all it holds
// when the object goes, on an interrupt, and by its janitor process when the
// owner is killed. Make it before the batch starts threads of its own (the
// janitor is forked then).
class ScratchFolder {
public:
    // prefix: e.g. "padsim-tune"; the folder is <temp>/<prefix>-XXXXXX.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made; error says why.
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_, error_;
    pid_t janitor_ = -1;
    int janitorPipe_ = -1;  // the janitor ends when this closes
};

}  // namespace padsim::batch
