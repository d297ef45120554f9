#include "Trace.h"

#include "DisplayText.h"
#include "World.h"
#include "api/HostCall.h"

namespace sim {

namespace trace_detail {
bool enabled = false;
}

namespace {
std::ostream* traceOutput = nullptr;
}

void SetTraceOutput(std::ostream* out) {
    traceOutput = out;
    trace_detail::enabled = out != nullptr;
}

namespace trace_detail {

void Write(const char* call, std::uint64_t vesselId, nlohmann::json arguments, nlohmann::json result) {
    const std::uint64_t caller = CallingVesselId();
    World* world = ActiveWorld();
    if (traceOutput == nullptr || caller == 0 || world == nullptr) return;
    // A VESSEL method names the vessel it acts on; an oapi call the vessel
    // whose callback made it.
    const Vessel* vessel = LookUpVessel(*world, vesselId != 0 ? vesselId : caller);
    nlohmann::json line{{"time", world->simTime},
                        {"vessel", vessel ? nlohmann::json(vessel->name) : nlohmann::json(nullptr)},
                        {"call", call},
                        {"arguments", std::move(arguments)},
                        {"result", std::move(result)}};
    if (vesselId != 0 && vesselId != caller) {
        if (const Vessel* from = LookUpVessel(*world, caller)) line["caller"] = from->name;
    }
    MakeDisplayable(line);  // names and arguments hold the files' bytes
    *traceOutput << line.dump() << '\n';
}

}  // namespace trace_detail
}  // namespace sim
