#pragma once
// What padsim run --report samples during a run: the vessel that had the
// input focus at the start (normally the launcher), once per period of
// simulation time, and its loads (the cut-offs and orbits reached are the
// run's EngineAndOrbitWatch's to see). Followed to the end even
// after the focus moves to a payload, so its plots run unbroken; if it is
// deleted, the vessel then in focus is followed.
//
// A long flight is thinned out, not cut: past a fixed number of samples
// every other one is dropped and the period doubles, so the recorder's
// memory and the report's page stay bounded whatever the flight's length.

#include <cstdint>
#include <string>
#include <vector>

#include "padsim/World.h"
#include "report/DynamicPressurePeak.h"
#include "report/FlightPlots.h"
#include "report/FlightSummary.h"
#include "report/GuidanceTimeline.h"

namespace padsim::report {

// A periapsis at least this high above the mean surface counts as orbit.
inline constexpr double orbitPeriapsisAltitude = 100e3;  // m

class FlightRecorder {
public:
    // The most samples a report keeps: past it they are thinned out. A
    // sample costs the page about 300 bytes.
    static constexpr std::size_t maxSamples = 4096;

    // Samples the start at once. expectedDuration (s) sizes the sample
    // buffer so the run does not reallocate it; sampleLimit is the most
    // samples kept.
    FlightRecorder(sim::World& world, double period, double expectedDuration, std::size_t sampleLimit = maxSamples);

    // The guidance of the followed launcher, for the commanded pitch.
    void SetGuidance(GuidanceTimeline guidance) { guidance_ = std::move(guidance); }
    const GuidanceTimeline& guidance() const { return guidance_; }

    // After every frame.
    void AfterFrame(sim::World& world);

    const std::vector<FlightSample>& samples() const { return samples_; }
    const std::string& followedName() const { return followedName_; }
    const FlightLoads& loads() const { return loads_; }
    // The period of the samples kept, s: the one asked for, or a multiple
    // of it when the flight was thinned out.
    double period() const { return period_; }
    bool thinnedOut() const { return period_ > requestedPeriod_; }

private:
    void Sample(sim::World& world, sim::Vessel& vessel);
    void TrackLoads(sim::World& world, sim::Vessel& vessel);
    void TrackGuidance(sim::World& world, sim::Vessel* vessel);
    sim::Vessel* Followed(sim::World& world);

    std::size_t sampleLimit_;
    double requestedPeriod_;
    double period_;
    double nextSample_;
    std::uint64_t followed_ = 0;
    std::string followedName_;
    std::size_t eventsSeen_ = 0;
    FlightLoads loads_;
    DynamicPressurePeak dynamicPressure_;
    std::vector<FlightSample> samples_;
    GuidanceTimeline guidance_;
};

}  // namespace padsim::report
