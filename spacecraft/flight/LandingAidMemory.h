#pragma once
// What the landing aid remembers between frames, one per vessel, so that
// two aircraft-like vessels never disturb each other's roll-out.

#include <cstdint>

namespace spacecraft {

struct LandingAidMemory {
    std::int32_t touchdownLatch = 0;  // 1 once the main gear is down, until above 30 m
    double upperReferenceSpeed = 0;   // m/s: above it the nose stays up
    double lowerReferenceSpeed = 0;   // m/s: at or below it the nose is down
    double noseAngleRad = 0;          // nose-up angle at touchdown
};

}  // namespace spacecraft
