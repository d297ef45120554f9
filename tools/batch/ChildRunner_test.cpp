/*
 * Runs small jobs in real forked children and checks what comes back for each: its order, text,
 * ending and reason. RunAll gathers the outcomes in the order they are handed over, so a position
 * in its vector can be compared with a job number. The failing jobs throw, exit, kill their own
 * process or sleep too long; that happens in a child, so the test process lives on to examine the
 * outcome.
 */
#include "batch/ChildRunner.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace padsim::batch {
namespace {

// The callback runs in the parent, so it can fill this vector; a push made inside work would
// change the child's copy and be lost.
std::vector<ChildOutcome> RunAll(std::size_t count, RunnerOptions options,
                                 const std::function<std::string(std::size_t)>& work) {
    std::vector<ChildOutcome> outcomes;
    RunInChildren(count, options, work, [&](ChildOutcome&& o) { outcomes.push_back(std::move(o)); });
    return outcomes;
}

TEST(ChildRunner, DeliversEveryResultInJobOrderWhateverOrderTheChildrenEnd) {
    // Early jobs take longest, so they end last; the outcomes still arrive 0, 1, 2, ...
    const auto outcomes = RunAll(12, {4, 0}, [](std::size_t job) {
        // Job 0 sleeps 60 ms and job 3 sleeps 45 ms, so among the first four children the last one
        // started tends to end first.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (12 - job)));
        std::printf("noise on standard output\n");
        return "result " + std::to_string(job * job);
    });
    ASSERT_EQ(outcomes.size(), 12u);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].job, i);
        EXPECT_EQ(outcomes[i].ending, ChildEnding::Finished) << outcomes[i].reason;
        EXPECT_EQ(outcomes[i].output, "result " + std::to_string(i * i));
    }
}

TEST(ChildRunner, ChildrenDoNotShareTheParentsMemoryAfterTheFork) {
    // Each child raises its own copy from 0 to 1. Run in one process, the jobs would return 1 to 5
    // and leave counter at 5.
    static int counter = 0;
    const auto outcomes = RunAll(5, {2, 0}, [](std::size_t) { return std::to_string(++counter); });
    for (const auto& o : outcomes) EXPECT_EQ(o.output, "1");
    EXPECT_EQ(counter, 0);
}

TEST(ChildRunner, AFailingChildCostsOnlyItsOwnJob) {
    struct Case {
        const char* name;
        std::function<std::string()> job;
        ChildEnding ending;
        const char* reasonHolds;
    };
    const std::vector<Case> cases = {
        {"empty result", [] { return std::string(); }, ChildEnding::Finished, ""},
        {"throws", []() -> std::string { throw std::runtime_error("no guidance file"); }, ChildEnding::Failed,
         "no guidance file"},
        {"exits early", []() -> std::string { ::_exit(7); }, ChildEnding::Failed, "status 7"},
        {"killed by a signal",
         []() -> std::string {
             ::kill(::getpid(), SIGKILL);
             // SIGKILL cannot be caught, so this return just gives the lambda its value.
             return "";
         },
         ChildEnding::Crashed, "signal 9"},
        {"hangs",
         []() -> std::string {
             // Far past the 1.0 s bound given below, so the child is killed long before it could
             // return.
             std::this_thread::sleep_for(std::chrono::seconds(30));
             return "late";
         },
         ChildEnding::TimedOut, "time bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing job sits between two good ones: both still finish.
        const auto outcomes =
            RunAll(3, {3, 1.0}, [&](std::size_t job) { return job == 1 ? c.job() : std::string("fine"); });
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_EQ(outcomes[0].output, "fine");
        EXPECT_EQ(outcomes[2].output, "fine");
        EXPECT_EQ(outcomes[1].ending, c.ending) << outcomes[1].reason;
        EXPECT_NE(outcomes[1].reason.find(c.reasonHolds), std::string::npos) << outcomes[1].reason;
    }
}

TEST(ChildRunner, LargeResultsArriveWhole) {
    // Each job repeats a letter of its own, so a result cut short or mixed with the other child's
    // fails the comparison.
    const auto outcomes = RunAll(2, {2, 0}, [](std::size_t job) { return std::string(3'000'000, char('a' + job)); });
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].output, std::string(3'000'000, 'a'));
    EXPECT_EQ(outcomes[1].output, std::string(3'000'000, 'b'));
}

TEST(ChildRunner, NoJobsIsNoWork) {
    EXPECT_TRUE(RunAll(0, {4, 0}, [](std::size_t) { return std::string("x"); }).empty());
}

}  // namespace
}  // namespace padsim::batch
