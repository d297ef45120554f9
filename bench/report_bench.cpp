// The flight report's guidance timeline asked, as the recorder asks it,
// once a frame for the cut-off and once a sample for the commanded pitch,
// with a guidance file of N entries all due at one time: the cost per
// question must not grow with the entries before it.

#include <benchmark/benchmark.h>

#include <string>

#include "report/GuidanceTimeline.h"

namespace {

void BM_GuidanceTimelineEntriesDueAtOnce(benchmark::State& state) {
    std::string text = "0=engine(0,100,3)\n";
    for (long i = 0; i < state.range(0); ++i) text += "10=pitch(85,40,100)\n";
    text += "10=target(300)\n";
    padsim::report::GuidanceTimeline timeline(text);
    timeline.PilotPressedP(1);
    double t = 1, target = 0;
    for (auto _ : state) {
        t += 0.02;
        benchmark::DoNotOptimize(timeline.CutOffArmed(t, target));
        benchmark::DoNotOptimize(timeline.CommandedPitch(t));
    }
}
BENCHMARK(BM_GuidanceTimelineEntriesDueAtOnce)->Arg(40)->Arg(4000);

}  // namespace
