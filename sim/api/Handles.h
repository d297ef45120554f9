#pragma once
// Handle values: every handle the host hands out is the number of the thing
// it names (World::nextId) in its low half and the serial of the world that
// gave it in its high half, cast to the opaque pointer type. A handle coming
// back is checked against what the vessel holds, and one of another world
// (kept by a module from an earlier flight, or from a scratch world beside
// this one) names nothing here, even where its number is in use.
//
// Without a world at hand the active world's serial is meant; with no world
// active nothing is this world's. A world hands out fewer than 2^32 handles
// (one per declaration, not per frame), so the number fits its half.

#include <cstdint>
#include <string>

#include "World.h"

namespace sim {

inline constexpr unsigned handleSerialShift = 32;
inline constexpr std::uint64_t handleNumberMask = (std::uint64_t{1} << handleSerialShift) - 1;

// The number of the thing a handle names, whatever world gave it: what the
// trace and the warnings show.
template <class Handle>
inline std::uint64_t HandleNumber(Handle handle) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle)) & handleNumberMask;
}

template <class Handle>
inline std::uint32_t HandleSerial(Handle handle) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle)) >>
                                      handleSerialShift);
}

// Id 0 names nothing and gives the null handle.
template <class Handle>
inline Handle ToHandle(const World& world, std::uint64_t id) {
    if (id == 0) return nullptr;
    const std::uint64_t value = (std::uint64_t{world.serial} << handleSerialShift) | (id & handleNumberMask);
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}

// The id a handle names in this world; 0 (naming nothing) for the null
// handle and for a handle of another world.
template <class Handle>
inline std::uint64_t HandleId(const World& world, Handle handle) {
    return HandleSerial(handle) == world.serial ? HandleNumber(handle) : 0;
}

// "7", or "7 of another world", for the warnings about a handle.
template <class Handle>
inline std::string HandleText(const World* world, Handle handle) {
    std::string text = std::to_string(HandleNumber(handle));
    if (handle != nullptr && (world == nullptr || HandleSerial(handle) != world->serial)) text += " of another world";
    return text;
}

template <class Handle>
inline Handle ToHandle(std::uint64_t id) {
    const World* world = ActiveWorld();
    return world != nullptr ? ToHandle<Handle>(*world, id) : nullptr;
}

template <class Handle>
inline std::uint64_t HandleId(Handle handle) {
    const World* world = ActiveWorld();
    return world != nullptr ? HandleId(*world, handle) : 0;
}

template <class Handle>
inline std::string HandleText(Handle handle) {
    return HandleText(ActiveWorld(), handle);
}

}  // namespace sim
