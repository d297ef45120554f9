// Propellant resources of a vessel.

#include <algorithm>
#include <cmath>

#include "DeclaredParts.h"
#include "LegacyEngines.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace sim {

// Creates, sizes and deletes a vessel's propellant tanks and answers for their masses. A mass from
// a module passes through Flown with the vessel's fuel variation before it is stored, and through
// Declared on its way back, so stored and declared figures must not be mixed. The tank list,
// propellantIndex and defaultPropellant have to agree: the index follows each change of the list,
// and RelinkLegacyEngines follows a change of the default so that the implicit thrusters draw from
// the right tank. Pointers to a tank lead into the list and do not outlast its growth or an erase.
Propellant* FindPropellant(Vessel& v, PROPELLANT_HANDLE handle, const char* call) {
    const std::uint64_t id = HandleId(handle);
    if (Propellant* p = v.propellantIndex.Find(v.propellants, id)) return p;
    WarnCall(v, call, "unknown propellant handle " + HandleText(handle));
    return nullptr;
}

// Needs an active world, which supplies the id. The reference returned is good only until the tank
// list changes again.
Propellant& AddPropellant(Vessel& v, double maxMass, double mass, double efficiency) {
    Propellant p;
    p.id = ActiveWorld()->nextId++;
    p.maxMass = std::isfinite(maxMass) ? Flown(v.variation.fuel, std::max(0.0, maxMass)) : 0.0;
    // A negative mass asks for a full tank. A NaN gets the same and has to be caught here, since
    // std::min would hand it on. With a capacity of 50 and a variation that changes nothing, -1
    // stores 50, 30 stores 30 and 80 is cut to 50.
    p.mass = (mass < 0 || !std::isfinite(mass)) ? p.maxMass : std::min(Flown(v.variation.fuel, mass), p.maxMass);
    p.efficiency = efficiency;
    v.propellants.push_back(p);
    v.propellantIndex.Note(p.id, v.propellants.size() - 1);
    // The first resource becomes the default one, as long as there is none.
    if (v.defaultPropellant == 0) {
        v.defaultPropellant = p.id;
        // Engines declared before there was a tank have been waiting with propellant 0; this gives
        // them theirs.
        RelinkLegacyEngines(v);
    }
    return v.propellants.back();
}

namespace {

// Cuts the ties to a tank but leaves the tank list to the caller. Thrusters on it go to 0, meaning
// no tank, and the default is cleared before the relink so that the implicit thrusters are not
// tied to the old id again.
void ForgetPropellant(Vessel& v, std::uint64_t id) {
    for (auto& t : v.thrusters) {
        if (t.propellant == id) t.propellant = 0;
    }
    if (v.defaultPropellant == id) v.defaultPropellant = 0;
    RelinkLegacyEngines(v);
}

Propellant* DefaultPropellant(Vessel& v) { return v.propellantIndex.Find(v.propellants, v.defaultPropellant); }

}  // namespace
}  // namespace sim

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxMass, double mass, double efficiency) {
    PROPELLANT_HANDLE result = nullptr;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "CreatePropellantResource")) {
        result = sim::ToHandle<PROPELLANT_HANDLE>(sim::AddPropellant(*v, maxMass, mass, efficiency).id);
    }
    return sim::Traced("CreatePropellantResource", hVessel, result, maxMass, mass, efficiency);
}

void VESSEL::DelPropellantResource(PROPELLANT_HANDLE& tank) {
    // Traced first, unlike the other calls here, because the handle is set to null further down
    // and the trace would lose it.
    sim::TracedVoid("DelPropellantResource", hVessel, tank);
    if (auto [v, p] = sim::PropellantOfCall(hVessel, tank, "DelPropellantResource"); p != nullptr) {
        // The id is copied because p points into the list that the next line erases from.
        const std::uint64_t id = p->id;
        std::erase_if(v->propellants, [id](const sim::Propellant& q) { return q.id == id; });
        // Tanks behind the erased one have moved down a place, so their noted positions are
        // rebuilt.
        v->propellantIndex.Rebuild(v->propellants);
        sim::ForgetPropellant(*v, id);
        tank = nullptr;
    }
}

void VESSEL::ClearPropellantResources() {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "ClearPropellantResources")) {
        for (const auto& p : v->propellants) sim::ForgetPropellant(*v, p.id);
        v->propellants.clear();
        v->propellantIndex.Rebuild(v->propellants);
        v->defaultPropellant = 0;
    }
    sim::TracedVoid("ClearPropellantResources", hVessel);
}

void VESSEL::SetDefaultPropellantResource(PROPELLANT_HANDLE tank) {
    if (auto [v, p] = sim::PropellantOfCall(hVessel, tank, "SetDefaultPropellantResource"); p != nullptr) {
        v->defaultPropellant = p->id;
        sim::RelinkLegacyEngines(*v);
    }
    sim::TracedVoid("SetDefaultPropellantResource", hVessel, tank);
}

PROPELLANT_HANDLE VESSEL::GetDefaultPropellantResource() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetDefaultPropellantResource");
    return sim::Traced("GetDefaultPropellantResource", hVessel,
                       v ? sim::ToHandle<PROPELLANT_HANDLE>(v->defaultPropellant) : nullptr);
}

double VESSEL::GetPropellantMass(PROPELLANT_HANDLE tank) const {
    double mass = 0;
    if (auto [v, p] = sim::PropellantOfCall(hVessel, tank, "GetPropellantMass"); p != nullptr) {
        mass = sim::Declared(v->variation.fuel, p->mass);
    }
    return sim::Traced("GetPropellantMass", hVessel, mass, tank);
}

double VESSEL::GetPropellantMaxMass(PROPELLANT_HANDLE tank) const {
    double mass = 0;
    if (auto [v, p] = sim::PropellantOfCall(hVessel, tank, "GetPropellantMaxMass"); p != nullptr) {
        mass = sim::Declared(v->variation.fuel, p->maxMass);
    }
    return sim::Traced("GetPropellantMaxMass", hVessel, mass, tank);
}

void VESSEL::SetPropellantMass(PROPELLANT_HANDLE tank, double mass) {
    if (auto [v, p] = sim::PropellantOfCall(hVessel, tank, "SetPropellantMass"); p != nullptr) {
        // A mass that is not finite leaves the tank as it is; others are held between empty and
        // full.
        p->mass = std::isfinite(mass) ? std::clamp(sim::Flown(v->variation.fuel, mass), 0.0, p->maxMass) : p->mass;
    }
    sim::TracedVoid("SetPropellantMass", hVessel, tank, mass);
}

double VESSEL::GetFuelMass() const {
    double mass = 0;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "GetFuelMass")) {
        // Adds up all tanks, whereas GetMaxFuelMass reads the default one alone. A full default
        // tank of 80 beside a full one of 10 gives 90 here and 80 there.
        for (const auto& p : v->propellants) mass += p.mass;
        mass = sim::Declared(v->variation.fuel, mass);
    }
    return sim::Traced("GetFuelMass", hVessel, mass);
}

double VESSEL::GetMaxFuelMass() const {
    double mass = 0;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "GetMaxFuelMass")) {
        if (const sim::Propellant* p = sim::DefaultPropellant(*v)) mass = sim::Declared(v->variation.fuel, p->maxMass);
    }
    return sim::Traced("GetMaxFuelMass", hVessel, mass);
}

void VESSEL::SetMaxFuelMass(double mass) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetMaxFuelMass")) {
        if (sim::Propellant* p = sim::DefaultPropellant(*v)) {
            p->maxMass = std::isfinite(mass) ? sim::Flown(v->variation.fuel, std::max(0.0, mass)) : 0.0;
            // Shrinking a tank from 80 to 50 cuts a full load to 50. Enlarging it adds no fuel.
            p->mass = std::min(p->mass, p->maxMass);
        } else {
            // The mass of -1 makes the new tank start full.
            sim::AddPropellant(*v, mass, -1, 1);
        }
    }
    sim::TracedVoid("SetMaxFuelMass", hVessel, mass);
}

// The old-style isp is the vessel's; a vessel declaring it gets a default
// resource as well, as SetMaxFuelMass gives one.
void VESSEL::SetISP(double isp) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetISP")) {
        // Stored before a tank is added, because AddPropellant relinks the engines itself and they
        // should find the new isp. The relink below serves the vessel that already had a tank.
        v->isp = isp;
        if (sim::DefaultPropellant(*v) == nullptr) sim::AddPropellant(*v, 0, -1, 1);
        sim::RelinkLegacyEngines(*v);
    }
    sim::TracedVoid("SetISP", hVessel, isp);
}

double VESSEL::GetISP() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetISP");
    return sim::Traced("GetISP", hVessel, v ? v->isp : 0.0);
}
