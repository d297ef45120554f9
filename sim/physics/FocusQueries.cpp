// The focus vessel's heading and altitude. No focus (or a focus that has
// been deleted) answers false and leaves the output alone, without a
// warning: the tower asks every frame whether anyone flies at all.

#include "Earth.h"
#include "Horizon.h"
#include "Linear.h"
#include "OrbiterAPI.h"
#include "World.h"

namespace {

const sim::Vessel* FocusVessel() {
    const sim::World* world = sim::ActiveWorld();
    if (!world || world->focus == 0) return nullptr;
    for (const auto& v : world->vessels) {
        if (v->id == world->focus) return v->deleted ? nullptr : v.get();
    }
    return nullptr;
}

}  // namespace

bool oapiGetFocusHeading(double* heading) {
    const sim::Vessel* v = FocusVessel();
    if (!v || !heading) return false;
    *heading = sim::physics::AttitudeOf(v->state.rotation, sim::physics::HorizonAt(v->state.position)).heading;
    return true;
}

bool oapiGetFocusAltitude(double* altitude) {
    const sim::Vessel* v = FocusVessel();
    if (!v || !altitude) return false;
    *altitude = sim::physics::Norm(v->state.position) - sim::physics::kEarthRadius;
    return true;
}
