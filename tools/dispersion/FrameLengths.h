#pragma once
// --frame-length MIN:MAX: each run flies at a frame length of its own, as
// users' machines give anything from 30 to 200 frames a second and change
// it as time acceleration changes. The length is drawn log-uniform over
// the interval (as many runs between 5 and 10 ms as between 20 and 40),
// from the run's seed like every other draw, and is constant through the
// run: the autopilot acts once a frame, so its frame length shapes the
// flight, and a file tuned at one length is not known to hold at another.

#include <cstdint>
#include <string>

namespace padsim::dispersion {

struct FrameLengths {
    bool given = false;
    double shortest = 0, longest = 0;  // s
    std::string text;                  // as typed, "0.008:0.033"
};

// Frame lengths above this are not a frame rate but a jump.
inline constexpr double longestFrameLength = 1.0;  // s

// "0.008:0.033". false with one message naming the option (MIN at or below
// 0, MIN above MAX, MAX above 1 s, not two numbers).
bool ParseFrameLengths(const std::string& option, const std::string& text, FrameLengths& lengths, std::string& error);

// The frame length of one run, s: inside [shortest, longest], the same for
// the same seed and run whatever else is drawn.
double DrawFrameLength(std::uint64_t seed, std::uint64_t run, const FrameLengths& lengths);

}  // namespace padsim::dispersion
