#pragma once
// Handle values: every handle the host hands out is the number of the thing
// it names (World::nextId), cast to the opaque pointer type, so a handle
// coming back can be checked against what the vessel holds.

#include <cstdint>

namespace sim {

template <class Handle>
inline Handle ToHandle(std::uint64_t id) {
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(id));
}

template <class Handle>
inline std::uint64_t HandleId(Handle handle) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace sim
