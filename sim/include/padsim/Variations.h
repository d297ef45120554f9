#pragma once
// Varied flights (padsim dispersion): factors on what a vessel's module or
// class file declares, so one flight can be flown with, say, 1 % more thrust
// without rewriting any configuration. The module keeps living in the world
// it declared: every query of a declaration gives back the declared value,
// while the flight model flies the varied one. So a module that does
// SetEmptyMass(GetEmptyMass() - part) works in declared figures and the
// factor is applied once, never compounded.
//
// Meaning of each factor (all 1 in a plain flight, which then is the same
// flight to the bit):
// - thrust:  the vacuum thrust of every thruster the vessel declares
//            (CreateThruster, SetThrusterMax0, and the host's implicit
//            thrusters of SetMaxThrust). GetThrusterMax0 and GetMaxThrust
//            give the declared figure; GetThrusterMax, the thrust at the
//            present pressure, is a flight quantity and is varied.
// - isp:     the vacuum and reference-pressure isp of every thruster
//            (CreateThruster, SetThrusterIsp, SetISP's implicit thrusters):
//            the same thrust from a varied propellant flow.
// - fuel:    the capacity and the contents of every propellant resource
//            (CreatePropellantResource, SetPropellantMass, SetMaxFuelMass):
//            the propellant loaded. Tank levels (PRPLEVEL, saved
//            scenarios) are unchanged; the module's propellant queries give
//            declared kilograms.
// - dryMass: the empty mass (SetEmptyMass, a class file's Mass).
// - drag:    the four drag coefficients of SetCW. Lift curves, cross
//            sections and rotational drag are left as declared.
// GetMass, like every query of the flight (thrust at the present pressure,
// dynamic pressure, orbit), answers for what flies; GetEmptyMass, the
// propellant and thruster queries, GetMaxThrust and GetISP answer with the
// declared figures.
//
// A vessel of the scenario takes the factors its name has in the world's
// table (none: all 1). A vessel created in flight takes its creator's
// factors whatever its name, so a launcher's released stages, fairing and
// payloads fly with the launcher's draws.

#include <map>
#include <string>

namespace sim {

struct VesselVariation {
    double thrust = 1;   // factor on declared vacuum thrust
    double isp = 1;      // factor on declared isp
    double fuel = 1;     // factor on declared propellant capacity and contents
    double dryMass = 1;  // factor on declared empty mass
    double drag = 1;     // factor on declared drag coefficients
};

// By scenario vessel name; empty in a plain flight.
using VariationTable = std::map<std::string, VesselVariation>;

struct World;

// The factors of a vessel about to be made: its creator's (a vessel of the
// world, by name) when it has one, else its name's in the world's table.
VesselVariation VariationOfNewVessel(const World& world, const std::string& name, const std::string& creator);

// A declared figure as it flies, and a flying one as the module declared it.
inline double Flown(double factor, double declared) { return declared * factor; }
inline double Declared(double factor, double flown) { return factor > 0 ? flown / factor : flown; }

}  // namespace sim
