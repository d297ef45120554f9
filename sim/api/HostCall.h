#pragma once
// What every host call of host/ needs: the vessel it acts on, checked; the
// warnings it gives for a bad handle; and the vessel whose callback is
// running, for the trace and for "created by".

#include <string>

#include "Handles.h"
#include "ProfileFile.h"
#include "World.h"

namespace sim {

// The vessel a VESSEL method acts on. Null (with a warning naming the call)
// when there is no active world or the handle names no live vessel.
Vessel* VesselOfCall(OBJHANDLE handle, const char* call);

// "<vessel>: <call>: <what>" on the active world.
void WarnCall(const Vessel& vessel, const char* call, const std::string& what);

// The vessel whose module callback is running (0: none, the engine itself).
// Host calls made outside any callback come from the engine or a test, not
// from a module, and are not traced.
std::uint64_t CallingVesselId();

class CallbackScope {
public:
    explicit CallbackScope(const Vessel& vessel);
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    std::uint64_t previous_;
    std::size_t outerOpens_ = 0;  // BeginCallbackOpens (platform/MissingFiles.h)
    // The configuration a callback reads is one read of its files.
    ProfileRead profileRead_;
};

}  // namespace sim
