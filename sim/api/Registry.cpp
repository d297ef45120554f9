// The vessel registry, the focus, and creating and deleting vessels.

#include <cstring>

#include "HostCall.h"
#include "Trace.h"
#include "VesselAPI.h"
#include "VesselFactory.h"

namespace {

// Builds the "name: " start of a warning, so a caller named Probe gives "Probe: ". When the
// calling id matches no vessel the prefix is empty and the warning starts with the call's own
// name.
std::string CallerPrefix(sim::World& world) {
    const sim::Vessel* caller = sim::LookUpVessel(world, sim::CallingVesselId());
    return caller ? caller->name + ": " : std::string();
}

}  // namespace

// Packs the arguments into a request and lets sim::CreateVessel do the work. Failure comes back as
// a null vessel plus a text in error, which is logged, and the module then gets a null handle.
OBJHANDLE VESSEL::Create(const char* name, const char* className, const VESSELSTATUS& status) {
    OBJHANDLE result = nullptr;
    if (sim::World* world = sim::ActiveWorld()) {
        const sim::Vessel* caller = sim::LookUpVessel(*world, sim::CallingVesselId());
        sim::VesselRequest request;
        request.name = name ? name : "";
        request.className = className ? className : "";
        request.creator = caller ? caller->name : std::string();
        // The request borrows the caller's status by pointer, so it must not be kept beyond this
        // call.
        request.status = &status;
        std::string error;
        if (const sim::Vessel* v = sim::CreateVessel(*world, request, error)) {
            // Handles carry the vessel's id and not its address, so a handle kept after a deletion
            // fails its lookup instead of pointing at freed memory.
            result = sim::ToHandle<OBJHANDLE>(v->id);
        } else {
            sim::Warn(*world, CallerPrefix(*world) + "VESSEL::Create(" + request.name + ", " + request.className +
                                  "): " + error);
        }
    }
    return sim::Traced("VESSEL::Create", nullptr, result, name, className);
}

// A null name or a name without a match gives a null handle with no warning, so modules can use
// this call to test whether a vessel exists.
OBJHANDLE oapiGetVesselByName(const char* name) {
    OBJHANDLE result = nullptr;
    if (sim::World* world = sim::ActiveWorld(); world != nullptr && name != nullptr) {
        if (const sim::Vessel* v = sim::FindVesselByName(*world, name)) result = sim::ToHandle<OBJHANDLE>(v->id);
    }
    return sim::Traced("oapiGetVesselByName", nullptr, result, name);
}

// The index counts live vessels in list order. With vessels A, B (deleted) and C, index 1 gives C.
// Deleting a vessel therefore shifts the indexes of those after it, and an index past the end
// gives null.
OBJHANDLE oapiGetVesselByIndex(int index) {
    OBJHANDLE result = nullptr;
    if (sim::World* world = sim::ActiveWorld(); world != nullptr && index >= 0) {
        int live = 0;
        for (const auto& v : world->vessels) {
            if (v->deleted) continue;
            if (live++ == index) {
                result = sim::ToHandle<OBJHANDLE>(v->id);
                break;
            }
        }
    }
    return sim::Traced("oapiGetVesselByIndex", nullptr, result, index);
}

// Skips deleted vessels just as oapiGetVesselByIndex does, so the valid indexes there are 0 to
// count - 1. The two tests must stay alike.
DWORD oapiGetVesselCount() {
    DWORD count = 0;
    if (sim::World* world = sim::ActiveWorld()) {
        for (const auto& v : world->vessels) count += v->deleted ? 0 : 1;
    }
    return sim::Traced("oapiGetVesselCount", nullptr, count);
}

// A plain query: an unknown handle is an ordinary false here and is not logged, unlike in the
// calls that need the vessel.
bool oapiIsVessel(OBJHANDLE hVessel) {
    sim::World* world = sim::ActiveWorld();
    const bool is = world != nullptr && sim::LookUpVessel(*world, sim::HandleId(hVessel)) != nullptr;
    return sim::Traced("oapiIsVessel", nullptr, is, hVessel);
}

VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel) {
    VESSEL* result = nullptr;
    if (sim::World* world = sim::ActiveWorld()) {
        if (const sim::Vessel* v = sim::LookUpVessel(*world, sim::HandleId(hVessel))) {
            // The pointer is the vessel's module object itself, so it must not be used once that
            // object has been destroyed.
            result = v->object;
        } else {
            sim::Warn(*world, CallerPrefix(*world) + "oapiGetVesselInterface: unknown vessel handle " +
                                  sim::HandleText(hVessel));
        }
    }
    return sim::Traced("oapiGetVesselInterface", nullptr, result, hVessel);
}

// Converts the stored focus id without looking the vessel up, whereas oapiGetFocusInterface needs
// the lookup to reach the object and gives null when it fails.
OBJHANDLE oapiGetFocusObject() {
    sim::World* world = sim::ActiveWorld();
    return sim::Traced("oapiGetFocusObject", nullptr,
                       world ? sim::ToHandle<OBJHANDLE>(world->focus) : static_cast<OBJHANDLE>(nullptr));
}

VESSEL* oapiGetFocusInterface() {
    VESSEL* result = nullptr;
    if (sim::World* world = sim::ActiveWorld()) {
        if (const sim::Vessel* v = sim::LookUpVessel(*world, world->focus)) result = v->object;
    }
    return sim::Traced("oapiGetFocusInterface", nullptr, result);
}

OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel) {
    OBJHANDLE previous = nullptr;
    if (sim::World* world = sim::ActiveWorld()) {
        if (sim::Vessel* v = sim::LookUpVessel(*world, sim::HandleId(hVessel))) {
            // Read before SetFocus changes it, since the old focus is the return value. An unknown
            // handle leaves the focus alone and returns null.
            previous = sim::ToHandle<OBJHANDLE>(world->focus);
            sim::SetFocus(*world, v);
        } else {
            sim::Warn(*world,
                      CallerPrefix(*world) + "oapiSetFocusObject: unknown vessel handle " + sim::HandleText(hVessel));
        }
    }
    return sim::Traced("oapiSetFocusObject", nullptr, previous, hVessel);
}

// The vessel leaves the world at once (lookups no longer find it); its
// object is destroyed between the phases of the frame, so that a vessel may
// delete itself from its own callback.
bool oapiDeleteVessel(OBJHANDLE hVessel) {
    // The handle comes in by value, so the caller's own copy is not cleared. Deleting through it a
    // second time finds no vessel, logs a warning and answers false.
    bool done = false;
    if (sim::World* world = sim::ActiveWorld()) {
        if (sim::Vessel* v = sim::LookUpVessel(*world, sim::HandleId(hVessel))) {
            sim::DeleteVessel(*world, *v);
            done = true;
        } else {
            sim::Warn(*world,
                      CallerPrefix(*world) + "oapiDeleteVessel: unknown vessel handle " + sim::HandleText(hVessel));
        }
    }
    return sim::Traced("oapiDeleteVessel", nullptr, done, hVessel);
}

// Without an active world the three time queries answer 0 instead of failing.
double oapiGetSimTime() {
    sim::World* world = sim::ActiveWorld();
    return sim::Traced("oapiGetSimTime", nullptr, world ? world->simTime : 0.0);
}

double oapiGetSimStep() {
    sim::World* world = sim::ActiveWorld();
    return sim::Traced("oapiGetSimStep", nullptr, world ? world->simStep : 0.0);
}

double oapiGetSimMJD() {
    sim::World* world = sim::ActiveWorld();
    return sim::Traced("oapiGetSimMJD", nullptr, world ? world->mjd() : 0.0);
}

char* oapiDebugString() {
    // Gives modules a writable buffer even when there is no active world. Being static, it stays
    // valid after the return and starts out zeroed, so it reads as an empty string.
    static char detached[DEBUG_STRING_SIZE];
    sim::World* world = sim::ActiveWorld();
    char* text = detached;
    if (world != nullptr) {
        text = world->debugString.data();
        // The module writes into it; the last byte stays the terminator.
        text[DEBUG_STRING_SIZE - 1] = '\0';
    }
    return sim::Traced("oapiDebugString", nullptr, text);
}
