/*
 * Picks the route for each callback and keeps a module's exceptions from reaching the frame. A
 * Call function asks AsVessel2 which interface the object has, then hands the actual call as a
 * lambda to Guarded, which sets the calling vessel and passes whatever escapes to WarnEscaped.
 * Callbacks without an ovc counterpart here do nothing for older objects. CallExit goes its own
 * way, because it ends the object.
 */
#include "Callbacks.h"

#include <exception>

#include "ModuleLoader.h"
#include "api/HostCall.h"

namespace sim {

namespace {

// The warning for an exception a callback let escape, made apart from the
// call: its texts made where every callback is called gave each call the
// stack frame and register saves of building them.
[[gnu::cold, gnu::noinline]] void WarnEscaped(const Vessel& vessel, const char* callback, std::exception_ptr escaped) {
    // Without an active world there is nowhere to put the warning, and the exception is dropped.
    World* w = ActiveWorld();
    if (w == nullptr) return;
    try {
        // Thrown again only to sort it by type: a std::exception adds its what() text, while a
        // thrown int, say, ends in the second handler.
        std::rethrow_exception(escaped);
    } catch (const std::exception& e) {
        Warn(*w, vessel.name + ": " + callback + " threw: " + e.what());
    } catch (...) {
        Warn(*w, vessel.name + ": " + callback + " threw an exception");
    }
}

template <class Call>
void Guarded(Vessel& vessel, const char* callback, Call&& call) {
    // Opened outside the try block, so the vessel is still the calling one while the warning is
    // made, and the scope closes on both ways out.
    CallbackScope scope(vessel);
    try {
        call();
    } catch (...) {
        WarnEscaped(vessel, callback, std::current_exception());
    }
}

// The cast rests on the version number alone: an object that reports 2 must really be a VESSEL2.
// Null means no object or another version.
VESSEL2* AsVessel2(Vessel& vessel) { return IsVessel2(vessel) ? static_cast<VESSEL2*>(vessel.object) : nullptr; }

}  // namespace

// The null test has to come first; CallExit leaves a vessel without an object.
bool IsVessel2(const Vessel& vessel) { return vessel.object != nullptr && vessel.object->Version() == 2; }

void CallSetClassCaps(Vessel& vessel, FILEHANDLE cfg) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkSetClassCaps", [&] { v2->clbkSetClassCaps(cfg); });
    } else if (vessel.module && vessel.module->setClassCaps) {
        Guarded(vessel, "ovcSetClassCaps", [&] { vessel.module->setClassCaps(vessel.object, cfg); });
    }
}

// The result says whether a callback exists, not whether it succeeded. One that throws half way
// still gives true, so the host does not read the lines as well.
bool CallLoadState(Vessel& vessel, FILEHANDLE scn, VESSELSTATUS* status) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkLoadStateEx", [&] { v2->clbkLoadStateEx(scn, status); });
        return true;
    }
    if (vessel.module && vessel.module->loadState) {
        Guarded(vessel, "ovcLoadState", [&] { vessel.module->loadState(vessel.object, scn, status); });
        return true;
    }
    return false;
}

// As with loading, true also covers a callback that threw.
bool CallSaveState(Vessel& vessel, FILEHANDLE scn) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkSaveState", [&] { v2->clbkSaveState(scn); });
        return true;
    }
    if (vessel.module && vessel.module->saveState) {
        Guarded(vessel, "ovcSaveState", [&] { vessel.module->saveState(vessel.object, scn); });
        return true;
    }
    return false;
}

void CallSetStateEx(Vessel& vessel, const VESSELSTATUS& status) {
    if (VESSEL2* v2 = AsVessel2(vessel)) Guarded(vessel, "clbkSetStateEx", [&] { v2->clbkSetStateEx(&status); });
}

void CallPostCreation(Vessel& vessel) {
    if (VESSEL2* v2 = AsVessel2(vessel)) Guarded(vessel, "clbkPostCreation", [&] { v2->clbkPostCreation(); });
}

void CallVisualCreated(Vessel& vessel, VISHANDLE visual, int refCount) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkVisualCreated", [&] { v2->clbkVisualCreated(visual, refCount); });
    } else if (vessel.module && vessel.module->visualCreated) {
        Guarded(vessel, "ovcVisualCreated", [&] { vessel.module->visualCreated(vessel.object, visual, refCount); });
    }
}

void CallVisualDestroyed(Vessel& vessel, VISHANDLE visual, int refCount) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkVisualDestroyed", [&] { v2->clbkVisualDestroyed(visual, refCount); });
    } else if (vessel.module && vessel.module->visualDestroyed) {
        Guarded(vessel, "ovcVisualDestroyed", [&] { vessel.module->visualDestroyed(vessel.object, visual, refCount); });
    }
}

// An older module gets its ovcTimestep here, with the time only; simdt and mjd go to a VESSEL2
// alone. CallPostStep has no export to call, so such a module is stepped once, before the update.
void CallPreStep(Vessel& vessel, double simt, double simdt, double mjd) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkPreStep", [&] { v2->clbkPreStep(simt, simdt, mjd); });
    } else if (vessel.module && vessel.module->timestep) {
        Guarded(vessel, "ovcTimestep", [&] { vessel.module->timestep(vessel.object, simt); });
    }
}

void CallPostStep(Vessel& vessel, double simt, double simdt, double mjd) {
    if (VESSEL2* v2 = AsVessel2(vessel)) Guarded(vessel, "clbkPostStep", [&] { v2->clbkPostStep(simt, simdt, mjd); });
}

void CallAnimate(Vessel& vessel, double simt) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkAnimate", [&] { v2->clbkAnimate(simt); });
    } else if (vessel.module && vessel.module->animate) {
        Guarded(vessel, "ovcAnimate", [&] { vessel.module->animate(vessel.object, simt); });
    }
}

int CallBufferedKey(Vessel& vessel, DWORD key, bool down, char* keyState) {
    // Stays 0 when there is no callback or when it throws, since the assignment comes after the
    // call returns; the key then counts as not taken.
    int taken = 0;
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkConsumeBufferedKey", [&] { taken = v2->clbkConsumeBufferedKey(key, down, keyState); });
    } else if (vessel.module && vessel.module->consumeBufferedKey) {
        Guarded(vessel, "ovcConsumeBufferedKey",
                [&] { taken = vessel.module->consumeBufferedKey(vessel.object, key, down, keyState); });
    }
    return taken;
}

int CallDirectKey(Vessel& vessel, char* keyState) {
    int taken = 0;
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkConsumeDirectKey", [&] { taken = v2->clbkConsumeDirectKey(keyState); });
    } else if (vessel.module && vessel.module->consumeKey) {
        Guarded(vessel, "ovcConsumeKey", [&] { taken = vessel.module->consumeKey(vessel.object, keyState); });
    }
    return taken;
}

void CallFocusChanged(Vessel& vessel, bool getFocus, OBJHANDLE newVessel, OBJHANDLE oldVessel) {
    if (VESSEL2* v2 = AsVessel2(vessel)) {
        Guarded(vessel, "clbkFocusChanged", [&] { v2->clbkFocusChanged(getFocus, newVessel, oldVessel); });
    }
}

void CallExit(Vessel& vessel) {
    if (vessel.object == nullptr) return;
    VESSEL* object = vessel.object;
    // Cleared before the module runs, so a second CallExit returns at once and IsVessel2 already
    // answers false during the exit. The local pointer carries the object to its end.
    vessel.object = nullptr;
    // Exactly one side disposes of the object: with an exit export it is the module's to free, and
    // no delete follows here even if the export throws.
    if (vessel.module && vessel.module->exit) {
        CallbackScope scope(vessel);
        try {
            vessel.module->exit(object);
        } catch (...) {
            if (World* w = ActiveWorld()) Warn(*w, vessel.name + ": ovcExit threw an exception");
        }
    } else {
        delete object;
    }
}

}  // namespace sim
