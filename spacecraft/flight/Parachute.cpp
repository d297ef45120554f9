#include "flight/Parachute.h"

#include <cmath>

#include "assembly/Assembly.h"

namespace spacecraft {
namespace {

constexpr double kDropBelowAirspeed = 10.0;  // m/s
constexpr double kDropBelowAltitude = 10.0;  // m

}  // namespace

bool PressChuteKey(ChuteState& state) {
    switch (state) {
        case Stowed: state = DeployRequested; return true;
        case Deployed: state = DropRequested; return true;
        case NoChute:
        case DeployRequested:
        case DropRequested:
        case Dropped: return false;
    }
    return false;
}

void StepParachute(SpacecraftVessel& v) {
    const SpacecraftConfig& c = v.config;
    switch (v.chuteState) {
        case DeployRequested:
            v.chuteState = Deployed;
            v.AddMesh(v.chuteMesh, &c.chute.meshOffset);
            v.SetCW(c.chute.cwZPositive, c.cwZNegative, c.cwX, c.cwY);
            return;
        case Deployed: {
            VECTOR3 airspeed{};
            v.GetHorizonAirspeedVector(airspeed);
            const double speed = std::sqrt(dotp(airspeed, airspeed));
            // Slow and low alone would cut the chute some metres up and let
            // the vessel fall the rest freely, harder than it can land; the
            // chute is let go once the vessel is down.
            if (speed < kDropBelowAirspeed && v.GetAltitude() < kDropBelowAltitude && v.GroundContact()) {
                v.chuteState = DropRequested;
            }
            return;
        }
        case DropRequested:
            v.chuteState = Dropped;
            RebuildMeshes(v);
            v.SetCW(c.cwZPositive, c.cwZNegative, c.cwX, c.cwY);
            return;
        case NoChute:
        case Stowed:
        case Dropped: return;
    }
}

}  // namespace spacecraft
