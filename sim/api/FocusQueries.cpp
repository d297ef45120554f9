// The focus vessel's heading and altitude. No focus (or a focus that has
// been deleted) answers false and leaves the output alone, without a
// warning: the tower asks every frame whether anyone flies at all.

#include "Earth.h"
#include "OrbiterAPI.h"
#include "Trace.h"
#include "World.h"
#include "physics/Linear.h"
#include "physics/StateAnswers.h"

namespace {

const sim::Vessel* FocusVessel() {
    const sim::World* world = sim::ActiveWorld();
    if (!world || world->focus == 0) return nullptr;
    for (const auto& v : world->vessels) {
        if (v->id != world->focus) continue;
        if (v->deleted) return nullptr;
        sim::CurrentState(*v);
        return v.get();
    }
    return nullptr;
}

}  // namespace

bool oapiGetFocusHeading(double* heading) {
    const sim::Vessel* v = FocusVessel();
    const bool known = v && heading;
    if (known) *heading = sim::physics::AttitudeOfVessel(*v).heading;
    return sim::Traced("oapiGetFocusHeading", nullptr, known, known ? *heading : 0.0);
}

bool oapiGetFocusAltitude(double* altitude) {
    const sim::Vessel* v = FocusVessel();
    const bool known = v && altitude;
    if (known) *altitude = sim::physics::Norm(v->state.position) - sim::physics::kEarthRadius;
    return sim::Traced("oapiGetFocusAltitude", nullptr, known, known ? *altitude : 0.0);
}
