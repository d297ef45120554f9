// A wreck at rest is left where the flight model last put it and carried
// with the Earth only when someone asks. Three wrecks lie at one place:
// one is asked nothing until the end, one is asked everything every frame,
// and the third is carried by CarryWreck every frame as the flight model
// once carried every wreck (kept off the model's own frames). Whenever
// they are asked, the two the model leaves behind answer every query to the
// bit as the one carried every frame does, also after a host call changes
// their touchdown points (which places a wreck anew).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EarthFixedRest.h"
#include "FlightTestWorld.h"
#include "Linear.h"
#include "SameBits.h"
#include "ScenarioStreams.h"
#include "Snapshot.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

// What a reader can learn of a wreck: the snapshot's state (the flight
// queries), the state lines a save writes, and GetStatus.
struct Answers {
    std::string snapshot;
    std::vector<std::string> saved;
    VESSELSTATUS status{};
};

Answers AnswersOf(const FlightTestWorld& w, const Vessel& v) {
    Answers a;
    a.snapshot = VesselSnapshot(w.world, v)["state"].dump();
    a.saved = DefaultStateLines(w.world, v);
    v.object->GetStatus(a.status);
    return a;
}

void ExpectSameAnswers(const Answers& a, const Answers& b, const std::string& where) {
    EXPECT_EQ(a.snapshot, b.snapshot) << where;
    EXPECT_EQ(a.saved, b.saved) << where;
    EXPECT_TRUE(SameBits(a.status.rpos, b.status.rpos) && SameBits(a.status.rvel, b.status.rvel) &&
                SameBits(a.status.vrot, b.status.vrot) && SameBits(a.status.arot, b.status.arot))
        << where;
}

TEST(WreckLeftBehind, AnswersEveryQueryAsCarryingItEveryFrameDid) {
    const struct {
        const char* name;
        int frames;
        double dt;         // s
        int movePointsAt;  // frame at which a host call moves the touchdown points, -1: none
    } cases[] = {
        {"a minute of frames", 3000, 0.02, -1},
        {"touchdown points moved midway", 400, 0.02, 150},
        {"long frames", 200, 1.0, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        const char* names[3] = {"asked at the end", "asked every frame", "carried every frame"};
        std::vector<VESSEL> objects;
        objects.reserve(3);
        Vessel* wrecks[3];
        for (int i = 0; i < 3; ++i) {
            Vessel& v = w.AddVessel(names[i], 800);
            v.pmi = VECTOR3{3, 3, 1};
            objects.emplace_back(HandleOf(w.world, v));
            v.object = &objects.back();
            const double longitude = -80.6 * kDegree, latitude = 28.5 * kDegree;
            w.Fly(v, longitude, latitude, 1.7, {}, Attitude{0.4, 1.1, 2.0});
            v.state.status = FlightStatus::Crashed;
            v.state.landedLongitude = longitude;
            v.state.landedLatitude = latitude;
            wrecks[i] = &v;
        }
        Vessel& askedAtEnd = *wrecks[0];
        Vessel& askedEveryFrame = *wrecks[1];
        Vessel& carried = *wrecks[2];
        carried.stopped = true;  // the flight model's frames pass it by

        for (int frame = 0; frame < c.frames; ++frame) {
            const double t0 = w.world.simTime;
            w.RunFrame(c.dt);
            CarryWreck(w.world, carried, t0 + c.dt, RotationOfVector(VECTOR3{0, -kEarthRotationRate * c.dt, 0}),
                       EarthToInertial(EarthAngle(w.world, t0 + c.dt)));
            ExpectSameAnswers(AnswersOf(w, askedEveryFrame), AnswersOf(w, carried), "frame " + std::to_string(frame));
            if (frame == c.movePointsAt) {
                for (Vessel* v : wrecks) v->object->SetTouchdownPoints({0, -2, 1}, {-1, -2, -1}, {1, -2.5, -1});
            }
            if (HasFailure()) break;
        }
        ExpectSameAnswers(AnswersOf(w, askedAtEnd), AnswersOf(w, carried), "at the end");

        // And it stayed where it hit, turning with the ground.
        double longitude = 0, latitude = 0, radius = 0;
        askedAtEnd.object->GetEquPos(longitude, latitude, radius);
        EXPECT_NEAR(longitude, -80.6 * kDegree, 1e-12);
        EXPECT_NEAR(latitude, 28.5 * kDegree, 1e-12);
        EXPECT_NEAR(radius, kEarthRadius + 1.7, 1e-6);
        EXPECT_LT(Norm(askedAtEnd.state.velocity - CorotatingVelocity(askedAtEnd.state.position)), 1e-9);
    }
}

}  // namespace
}  // namespace sim::physics
