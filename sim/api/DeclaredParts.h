#pragma once
// Checked lookups of the things a vessel declared, by the handle a module
// passes back: null, with a warning naming the call, for a handle the
// vessel does not hold (deleted, or another vessel's).

#include "HostCall.h"

namespace sim {

Propellant* FindPropellant(Vessel& vessel, PROPELLANT_HANDLE handle, const char* call);
Propellant& AddPropellant(Vessel& vessel, double maxMass, double mass, double efficiency);
Thruster* FindThruster(Vessel& vessel, THRUSTER_HANDLE handle, const char* call);
// Appends a thruster (its id already given) and indexes it.
Thruster& AddThruster(Vessel& vessel, const Thruster& thruster);
// Deletes a thruster with its places in groups, its flames and streams.
void RemoveThruster(Vessel& vessel, std::uint64_t id);
Visual* FindVisual(Vessel& vessel, VISHANDLE handle, const char* call);

// The vessel a VESSEL method acts on and one of its parts, each checked by
// its handle: a null part, with a warning naming the call, when either
// handle names nothing live. The call's name is given once, so the two
// warnings always name the same call.
template <class Part>
struct PartOfCall {
    Vessel* vessel = nullptr;
    Part* part = nullptr;
};

inline PartOfCall<Thruster> ThrusterOfCall(OBJHANDLE vessel, THRUSTER_HANDLE thruster, const char* call) {
    Vessel* v = VesselOfCall(vessel, call);
    return {v, v != nullptr ? FindThruster(*v, thruster, call) : nullptr};
}

inline PartOfCall<Propellant> PropellantOfCall(OBJHANDLE vessel, PROPELLANT_HANDLE tank, const char* call) {
    Vessel* v = VesselOfCall(vessel, call);
    return {v, v != nullptr ? FindPropellant(*v, tank, call) : nullptr};
}

}  // namespace sim
