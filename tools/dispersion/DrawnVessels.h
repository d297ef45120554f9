#pragma once
// Which of a scenario's vessels a run's draws can act on, so that the
// lines, the summary and the report list only draws that shaped the
// flight. Every vessel is still drawn for (a draw depends on its names
// alone, Draws.h), so listing fewer changes no flight.
//
// A vessel counts when, at the start, it has a thruster with thrust (the
// thrust, isp and propellant draws then matter) or is not at rest on the
// ground (drag and dry mass act on what flies), or when it releases a
// vessel during the flight (what it releases flies with its draws). A pad
// tower with a vent of no thrust, standing on the ground, does not count.

#include <set>
#include <string>

#include "padsim/World.h"

namespace padsim::dispersion {

class DrawnVessels {
public:
    // Just after the scenario is loaded.
    explicit DrawnVessels(const sim::World& world);
    // At the end of the flight: adds the vessels that released another.
    void AfterFlight(const sim::World& world);

    bool Counts(const std::string& vessel) const { return names_.count(vessel) > 0; }
    const std::set<std::string>& names() const { return names_; }

private:
    std::set<std::string> scenarioVessels_;
    std::set<std::string> names_;
};

}  // namespace padsim::dispersion
