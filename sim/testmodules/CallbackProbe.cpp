// A test module with the ovc callback set: it notes every callback, keeps
// one scenario line of its own (NOTE) and, on a release of C, creates a
// vessel and looks it up by name in the same callback; on a release of D
// it deletes itself. A vessel whose note is "warn at exit" asks for a
// vessel that does not exist on its way out, so that a test sees a host
// warning raised in an exit callback; one whose note is "delete <name> at
// exit" deletes that vessel on its way out; one whose note is "throw at
// timestep" (or "throw a number at timestep") lets an exception escape its
// time step.

#include <cstring>
#include <stdexcept>
#include <string>

#include "ModuleAPI.h"
#include "OrbiterKeys.h"
#include "ProbeLog.h"

namespace {

// The note has to outlive the load callback, since ovcSaveState writes it out again, so it sits in
// the vessel object that the host passes back to every callback here.
struct ProbeVessel : VESSEL {
    ProbeVessel(OBJHANDLE h, int model) : VESSEL(h, model) {}
    std::string note;
};

// Returning std::string lets callers join it to a literal with +, which two plain C strings don't
// allow.
std::string Name(VESSEL* v) { return v->GetName(); }

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) {
    auto* v = new ProbeVessel(hVessel, flightModel);
    probe::Note("init " + Name(v) + " version " + std::to_string(v->Version()));
    return v;
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    if (vessel == nullptr) return;
    probe::Note("exit");
    const std::string& note = static_cast<ProbeVessel*>(vessel)->note;
    if (note == "warn at exit") oapiGetVesselInterface(nullptr);
    const std::string deletes = "delete ", atExit = " at exit";
    if (note.size() > deletes.size() + atExit.size() && note.starts_with(deletes) && note.ends_with(atExit)) {
        const std::string name = note.substr(deletes.size(), note.size() - deletes.size() - atExit.size());
        probe::Note("exit deletes " + name);
        oapiDeleteVessel(oapiGetVesselByName(name.c_str()));
    }
    delete static_cast<ProbeVessel*>(vessel);
}

DLLCLBK void ovcSetClassCaps(VESSEL* vessel, FILEHANDLE) {
    probe::Note("caps " + Name(vessel));
    vessel->SetEmptyMass(100);
    PROPELLANT_HANDLE tank = vessel->CreatePropellantResource(50);
    // The thruster sits on the z axis behind the centre and pushes along +z, so its force passes
    // through the origin and turns nothing.
    THRUSTER_HANDLE main = vessel->CreateThruster({0, 0, -1}, {0, 0, 1}, 1000, tank, 3000);
    vessel->CreateThrusterGroup(&main, 1, THGROUP_MAIN);
}

DLLCLBK void ovcLoadState(VESSEL* vessel, FILEHANDLE scn, VESSELSTATUS* status) {
    auto* v = static_cast<ProbeVessel*>(vessel);
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (std::strncmp(line, "NOTE", 4) == 0) {
            // The text starts after one space: "NOTE abc" stores "abc", while a bare "NOTE" has
            // its terminator at line[4] and stores an empty note.
            v->note = line[4] == ' ' ? line + 5 : "";
        } else {
            // Lines that aren't the module's own must go to the default parser, or the standard
            // state they hold would never reach status.
            v->ParseScenarioLine(line, status);
        }
    }
    probe::Note("load " + Name(v) + " note " + v->note);
}

DLLCLBK void ovcSaveState(VESSEL* vessel, FILEHANDLE scn) {
    auto* v = static_cast<ProbeVessel*>(vessel);
    // The default lines come first, then the line that ovcLoadState picks out by its NOTE prefix.
    v->SaveDefaultState(scn);
    oapiWriteScenario_string(scn, "NOTE", v->note.c_str());
}

DLLCLBK void ovcVisualCreated(VESSEL* vessel, VISHANDLE, int refCount) {
    probe::Note("visual " + Name(vessel) + " " + std::to_string(refCount));
}

DLLCLBK void ovcTimestep(VESSEL* vessel, double simt) {
    probe::Note("timestep " + Name(vessel) + " " + std::to_string(simt));
    const std::string& note = static_cast<ProbeVessel*>(vessel)->note;
    if (note == "throw at timestep") throw std::runtime_error("probe failure");
    if (note == "throw a number at timestep") throw 7;
}

DLLCLBK void ovcAnimate(VESSEL* vessel, double) { probe::Note("animate " + Name(vessel)); }

DLLCLBK int ovcConsumeBufferedKey(VESSEL* vessel, DWORD key, bool down, char* keyState) {
    probe::Note("key " + Name(vessel) + " " + std::to_string(key) + (down ? " down " : " up ") +
                probe::HeldKeys(keyState));
    if (key == OAPI_KEY_D && !down) oapiDeleteVessel(vessel->GetHandle());
    if (key == OAPI_KEY_C && !down) {
        VESSELSTATUS status{};
        vessel->GetStatus(status);
        OBJHANDLE created = VESSEL::Create("Child", "PassiveProbe", status);
        OBJHANDLE found = nullptr;
        if (created != nullptr) found = oapiGetVesselByName(oapiGetVesselInterface(created)->GetName());
        probe::Note(std::string("created ") + (created ? oapiGetVesselInterface(created)->GetName() : "none") +
                    (created != nullptr && found == created ? " found" : " not found"));
    }
    return 1;
}

DLLCLBK int ovcConsumeKey(VESSEL* vessel, const char* keyState) {
    const std::string held = probe::HeldKeys(keyState);
    // HeldKeys returns "-" when nothing is held; skipping that keeps idle polls out of the log.
    if (held != "-") probe::Note("direct " + Name(vessel) + " " + held);
    return 0;
}
