#pragma once
// padsim run --report DIR: everything the run needs for its flight report.
// Made before the scenario loads, so that it records what the modules read
// from their configuration files (to name the parts a launcher releases);
// then it samples the run frame by frame, and at the end writes
// DIR/report.html.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "padsim/Simulation.h"
#include "padsim/World.h"
#include "report/CarriedOnFlights.h"
#include "report/FlightEvents.h"
#include "report/FlightRecorder.h"
#include "report/ReportPage.h"

namespace padsim::report {

inline constexpr const char* reportFileName = "report.html";

// The folder, made when missing; false with one message when it cannot be
// made or written.
bool PrepareReportFolder(const std::string& folder, std::string& error);

class RunReport {
public:
    explicit RunReport(std::string folder);  // starts recording the configuration lookups
    ~RunReport();                            // stops it, whatever way the run ends
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Once the scenario is loaded; until is the run's end, s.
    void Begin(sim::World& world, const std::string& scenario, double until);
    void AfterFrame(sim::World& world);
    // After the flight and its outputs: the parts still flying carried on
    // to the ground in a forked child, for the page only.
    void CarryOn(sim::Simulation& simulation, double dt);
    // The page, from the world, its final snapshot and what the run's
    // EngineAndOrbitWatch saw (cut-offs with their reason, orbits reached).
    bool Write(const sim::World& world, const nlohmann::json& snapshot, const std::vector<WatchedEvent>& watched,
               std::string& error);

    std::string path() const;

    // A figure for the page after the flight's plots.
    void AddFigure(std::string heading, std::string svg);
    // Markup for the top of the page, before the flight's card.
    void SetOpeningCard(std::string markup);

private:
    std::string folder_;
    std::string scenario_;
    bool recording_ = false;
    std::vector<ReleasedPart> parts_;
    std::optional<FlightRecorder> recorder_;
    std::vector<ReportContent::Figure> figures_;
    std::string openingCard_;
    std::optional<CarriedOn> carriedOn_;

    void Impacts(const sim::World& world, ReportContent& content) const;
};

}  // namespace padsim::report
