#pragma once
// The call trace of padsim run --trace: one JSON line per host call that a
// module makes (time, vessel, call, arguments, result). Off by default; a
// call checks one flag and costs nothing more while it is off. Calls made by
// the engine itself (outside every module callback) are not traced.
//
// The arguments are taken as they are and turned into JSON only when the
// line is written. An argument that costs something to gather (a list, an
// object of several values) goes in as TraceLater(lambda): a ready-made JSON
// value is refused at compile time, since it would be built on every call,
// tracing or not.

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "CallTrace.h"
#include "OrbiterTypes.h"
#include "api/Handles.h"

namespace sim {

// An argument made only when the call is traced.
template <class Make>
struct TraceLater {
    Make make;
};
template <class Make>
TraceLater(Make) -> TraceLater<Make>;

namespace trace_detail {
extern bool enabled;
void Write(const char* call, std::uint64_t vesselId, nlohmann::json arguments, nlohmann::json result);

inline nlohmann::json Value(const VECTOR3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
inline nlohmann::json Value(const VECTOR3* v) { return v ? Value(*v) : nlohmann::json(nullptr); }
inline nlohmann::json Value(const char* text) { return text ? nlohmann::json(text) : nlohmann::json(nullptr); }
inline nlohmann::json Value(char* text) { return Value(static_cast<const char*>(text)); }
inline nlohmann::json Value(const std::string& text) { return text; }
inline nlohmann::json Value(bool b) { return b; }
inline nlohmann::json Value(const MESHGROUP_TRANSFORM& t) {
    nlohmann::json j{{"mesh", t.nmesh}, {"group", t.ngrp}};
    switch (t.transform) {
        case MESHGROUP_TRANSFORM::TRANSLATE: j["translate"] = Value(t.P.transparam.shift); break;
        case MESHGROUP_TRANSFORM::ROTATE:
            j["rotate"] = {
                {"ref", Value(t.P.rotparam.ref)}, {"axis", Value(t.P.rotparam.axis)}, {"angle", t.P.rotparam.angle}};
            break;
        case MESHGROUP_TRANSFORM::SCALE: j["scale"] = Value(t.P.scaleparam.scale); break;
    }
    return j;
}
template <class Make>
nlohmann::json Value(const TraceLater<Make>& later) {
    return nlohmann::json(later.make());
}
template <class T>
inline constexpr bool isHandle =
    std::is_same_v<T, OBJHANDLE> || std::is_same_v<T, MESHHANDLE> || std::is_same_v<T, PROPELLANT_HANDLE> ||
    std::is_same_v<T, THRUSTER_HANDLE> || std::is_same_v<T, THGROUP_HANDLE> || std::is_same_v<T, DOCKHANDLE> ||
    std::is_same_v<T, SURFHANDLE> || std::is_same_v<T, VISHANDLE> || std::is_same_v<T, FILEHANDLE> ||
    std::is_same_v<T, PSTREAM_HANDLE> || std::is_same_v<T, ANIMATIONCOMPONENT_HANDLE>;
template <class T>
nlohmann::json Value(const T& value) {
    if constexpr (isHandle<T>) {
        // The number of what it names, as the snapshot lists it; the world's
        // serial would only make traces of the same flight differ.
        return HandleNumber(value);
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<long long>(value);
    } else {
        return value;
    }
}
template <class... Values>
constexpr bool NoReadyJson = (!std::is_same_v<std::decay_t<Values>, nlohmann::json> && ...);

// The line itself, out of the way of the untraced call: inline, the JSON
// made here gave every host call a large stack frame.
template <class Result, class... Args>
[[gnu::cold, gnu::noinline]] void WriteCall(const char* call, OBJHANDLE vessel, const Result& result,
                                            const Args&... args) {
    Write(call, HandleNumber(vessel), nlohmann::json::array({Value(args)...}), Value(result));
}

template <class... Args>
[[gnu::cold, gnu::noinline]] void WriteVoidCall(const char* call, OBJHANDLE vessel, const Args&... args) {
    Write(call, HandleNumber(vessel), nlohmann::json::array({Value(args)...}), nullptr);
}
}  // namespace trace_detail

// Records a call that returns a value and passes the value through.
template <class Result, class... Args>
Result Traced(const char* call, OBJHANDLE vessel, Result result, const Args&... args) {
    static_assert(trace_detail::NoReadyJson<Result, Args...>, "pass a costly trace argument as TraceLater");
    if (trace_detail::enabled) [[unlikely]]
        trace_detail::WriteCall(call, vessel, result, args...);
    return result;
}

template <class... Args>
void TracedVoid(const char* call, OBJHANDLE vessel, const Args&... args) {
    static_assert(trace_detail::NoReadyJson<Args...>, "pass a costly trace argument as TraceLater");
    if (trace_detail::enabled) [[unlikely]]
        trace_detail::WriteVoidCall(call, vessel, args...);
}

}  // namespace sim
