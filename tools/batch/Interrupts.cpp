#include "batch/Interrupts.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <semaphore>
#include <set>
#include <thread>

namespace padsim::batch {

namespace {

struct Registry {
    std::mutex mutex;
    std::set<pid_t> children;
    std::set<std::string> folders;
    std::set<int> janitorPipes;  // write ends held for the janitors; no other process may hold them
    sigset_t handled{};          // the signals the watcher takes
    // Released by the watcher once it has started: a fork while a thread is
    // still being set up copies whatever allocator lock that thread holds
    // (the sanitizers' allocator has no fork handler), and the child then
    // waits for it for ever at its first allocation.
    std::binary_semaphore watching{0};
    bool installed = false;
    bool forkHandlerSet = false;
    pid_t owner = 0;  // the process the entries are of; a forked one starts afresh
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();  // never destroyed: the watcher may use it at exit
    return *registry;
}

[[noreturn]] void Watch() {
    Registry& r = TheRegistry();
    int signal = 0;
    r.watching.release();
    while (::sigwait(&r.handled, &signal) != 0) {
    }
    // Held until the process ends: no child is forked, and no folder is
    // registered, behind the watcher's back.
    r.mutex.lock();
    for (const pid_t child : r.children) ::kill(child, SIGKILL);
    for (const pid_t child : r.children) {
        siginfo_t info{};
        // WNOWAIT: the thread that forked it may still reap it.
        while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
    }
    for (const std::string& folder : r.folders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// A forked process has no watcher (fork copies the calling thread only),
// must not hold the janitors' pipes, and takes the signals again. It runs
// inside fork, where the sanitizers' allocator may still be locked: nothing
// here allocates or frees. The parent's entries are dropped when the child
// first uses the registry (Adopt).
void AfterForkInChild() {
    Registry& r = TheRegistry();
    for (const int pipe : r.janitorPipes) ::close(pipe);
    if (r.installed) ::pthread_sigmask(SIG_UNBLOCK, &r.handled, nullptr);
    r.installed = false;
}

// The registry as this process's own, under its lock.
void Adopt(Registry& r) {
    if (r.owner == ::getpid()) return;
    r.owner = ::getpid();
    r.children.clear();
    r.folders.clear();
    r.janitorPipes.clear();
}

// Registered once per process, under the registry's lock.
void SetForkHandler(Registry& r) {
    if (!r.forkHandlerSet) ::pthread_atfork(nullptr, nullptr, AfterForkInChild);
    r.forkHandlerSet = true;
}

// The janitor: waits until the write end of its pipe closes, which happens
// when the folder's owner ends in any way, SIGKILL included, then removes
// the folder (already gone after a normal end or a caught signal). It takes
// no signal a terminal sends the group, and holds none of the owner's
// standard streams, so a reader of padsim's output sees their end.
[[noreturn]] void RunJanitor(int readEnd, const std::string& folder) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_IGN);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, stream);
        if (null > STDERR_FILENO) ::close(null);
    }
    char byte = 0;
    while (::read(readEnd, &byte, 1) < 0 && errno == EINTR) {
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    ::_exit(0);
}

}  // namespace

void CleanUpOnInterrupt() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Adopt(r);
    if (r.installed) return;
    r.installed = true;
    sigemptyset(&r.handled);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&r.handled, signal);
    ::pthread_sigmask(SIG_BLOCK, &r.handled, nullptr);
    SetForkHandler(r);
    std::thread(Watch).detach();
    r.watching.acquire();
}

pid_t ForkChild() {
    Registry& r = TheRegistry();
    const pid_t parent = ::getpid();
    std::lock_guard<std::mutex> lock(r.mutex);
    Adopt(r);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Linux sends this when the thread that forked the child ends; a
        // batch's threads wait for their children, so that is the parent's
        // end. The parent may have gone between fork and here, in which
        // case no signal comes.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        return 0;
    }
    if (pid > 0) r.children.insert(pid);
    return pid;
}

void ChildEnded(pid_t child) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Adopt(r);
    r.children.erase(child);
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder (" + ec.message() + ")";
        return;
    }
    std::string pattern = (temp / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error_ = pattern + ": cannot be made (" + std::strerror(errno) + ")";
        return;
    }
    path_ = pattern;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Adopt(r);
    r.folders.insert(path_);
    SetForkHandler(r);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;  // no janitor: removed on every end but SIGKILL
    const pid_t janitor = ::fork();
    if (janitor == 0) {
        ::close(ends[1]);
        RunJanitor(ends[0], path_);
    }
    ::close(ends[0]);
    if (janitor < 0) {
        ::close(ends[1]);
        return;
    }
    janitor_ = janitor;
    janitorPipe_ = ends[1];
    r.janitorPipes.insert(janitorPipe_);
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Adopt(r);
    r.folders.erase(path_);
    if (janitor_ < 0) return;
    r.janitorPipes.erase(janitorPipe_);
    ::close(janitorPipe_);
    while (::waitpid(janitor_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace padsim::batch
