#pragma once
// The page of padsim dispersion --report: one self-contained XHTML page in
// the flight report's style: the summary, histograms of periapsis, apoapsis
// and inclination, periapsis against apoapsis coloured by outcome, the
// nominal flight marked on each, and the ten worst runs with the command
// that flies each again.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dispersion/RunStatistics.h"

namespace padsim::dispersion {

struct DispersionPage {
    std::string scenario;
    std::uint64_t seed = 1;
    std::vector<std::string> words;  // the setup's words, for the commands
    const RunStatistics* statistics = nullptr;
    nlohmann::json nominal;   // the nominal run's line; null when it could not be flown
    std::string nominalNote;  // why there is none
    std::vector<nlohmann::json> worst;
};

std::string DispersionHtml(const DispersionPage& page);

// Writes DIR/report.html whole or not at all.
bool WriteDispersionReport(const std::string& folder, const DispersionPage& page, std::string& error);

}  // namespace padsim::dispersion
