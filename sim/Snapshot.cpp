/*
 * Turns a world into one JSON document for readers outside the engine. Snapshot writes the
 * world-wide figures, lists and events, then has VesselSnapshot add every vessel not marked
 * deleted; that writes the declared figures first and ends with StateJson for the flight state.
 * The flight queries need an active world, so both entry points set one before they read. Text
 * keeps its raw bytes while the tree is built and is made displayable in one go at the end of
 * Snapshot.
 */
#include "Snapshot.h"

#include <cmath>
#include <cstring>

#include "DisplayText.h"
#include "Earth.h"
#include "EngineLevels.h"
#include "MeshLibrary.h"
#include "Orbit.h"
#include "api/HostCall.h"

namespace sim {

namespace {

using nlohmann::json;

json Vec(const VECTOR3& v) { return json::array({v.x, v.y, v.z}); }

// With no default label, a compiler's switch warning can point at an EventKind left without a
// name. The return after the switch covers such a value at run time.
const char* EventName(EventKind kind) {
    switch (kind) {
        case EventKind::Created: return "created";
        case EventKind::Deleted: return "deleted";
        case EventKind::Focus: return "focus";
        case EventKind::Key: return "key";
        case EventKind::Liftoff: return "liftoff";
        case EventKind::Touchdown: return "touchdown";
        case EventKind::Crashed: return "crashed";
    }
    return "unknown";
}

const char* StatusName(FlightStatus status) {
    switch (status) {
        case FlightStatus::Landed: return "landed";
        case FlightStatus::Flying: return "flying";
        case FlightStatus::Crashed: return "crashed";
    }
    return "unknown";
}

// The event's detail field means something different for each kind, so it goes out under a key
// that says which: the class of a created vessel, the vessel that had the focus before, the key
// pressed.
json EventJson(const Event& e) {
    json j{{"time", e.time}, {"kind", EventName(e.kind)}, {"vessel", e.vessel}};
    switch (e.kind) {
        case EventKind::Created:
            j["class"] = e.detail;
            j["creator"] = e.creator.empty() ? json(nullptr) : json(e.creator);
            break;
        case EventKind::Focus: j["previous"] = e.detail.empty() ? json(nullptr) : json(e.detail); break;
        case EventKind::Key: j["key"] = e.detail; break;
        // Here an empty detail leaves the key out, whereas an empty creator or previous focus
        // above is written as null.
        default:
            if (!e.detail.empty()) j["detail"] = e.detail;
            break;
    }
    return j;
}

// The texture is a handle, so its name has to be looked up in the world. It becomes null both when
// the spec has no texture and when the world has no record for the handle.
json SpecJson(const PARTICLESTREAMSPEC& s, const World& world) {
    const TextureRecord* tex = s.tex ? FindTextureRecord(world, HandleId(world, s.tex)) : nullptr;
    return json{{"flags", s.flags},
                {"srcsize", s.srcsize},
                {"srcrate", s.srcrate},
                {"v0", s.v0},
                {"srcspread", s.srcspread},
                {"lifetime", s.lifetime},
                {"growthrate", s.growthrate},
                {"atmslowdown", s.atmslowdown},
                {"ltype", static_cast<int>(s.ltype)},
                {"levelmap", static_cast<int>(s.levelmap)},
                {"lmin", s.lmin},
                {"lmax", s.lmax},
                {"atmsmap", static_cast<int>(s.atmsmap)},
                {"amin", s.amin},
                {"amax", s.amax},
                {"texture", tex ? json(tex->name) : json(nullptr)}};
}

// Needs the vessel's world to be active, which VesselSnapshot sees to. The figures are asked of
// the VESSEL object, so a vessel without one gets null for its whole state.
json StateJson(const Vessel& v) {
    if (v.object == nullptr) return nullptr;
    // The result is dropped: the call is made for its effect, ahead of the direct reads of v.state
    // below.
    CurrentState(v);
    const VESSEL& o = *v.object;
    json s;
    s["status"] = StatusName(v.state.status);
    s["altitude"] = o.GetAltitude();
    double lon = 0, lat = 0, radius = 0;
    o.GetEquPos(lon, lat, radius);
    s["lon"] = lon;
    s["lat"] = lat;
    s["radius"] = radius;
    s["rpos"] = Vec(v.state.position);
    s["rvel"] = Vec(v.state.velocity);
    VECTOR3 air{};
    o.GetHorizonAirspeedVector(air);
    s["horizonAirspeed"] = Vec(air);
    s["pitch"] = o.GetPitch();
    s["bank"] = o.GetBank();
    // Clockwise from north, 0 to 2π.
    const double heading = o.GetYaw();
    // A yaw of -π/2 comes out as 3π/2, which is west; a yaw of 0 or more passes unchanged.
    s["heading"] = heading < 0 ? heading + 2 * physics::kPi : heading;
    s["aoa"] = o.GetAOA();
    s["angularVelocity"] = Vec(v.state.angularVelocity);
    ELEMENTS el{};
    // GetElements wants a reference date to fill in; the snapshot does not pass it on.
    double mjdRef = 0;
    if (o.GetElements(el, mjdRef)) {
        json e{{"a", el.a}, {"e", el.e}, {"i", el.i}, {"theta", el.theta}, {"omegab", el.omegab}, {"L", el.L}};
        const physics::Apsides apsides = physics::ApsidesOf(v);
        e["periapsisAltitude"] = apsides.periapsisAltitude;
        // An open orbit has no apoapsis.
        e["apoapsisAltitude"] = apsides.bound ? json(apsides.apoapsisAltitude) : json(nullptr);
        s["elements"] = e;
    } else {
        // The key is written as null rather than left out when there are no elements to give.
        s["elements"] = nullptr;
    }
    return s;
}

}  // namespace

// Can be called for one vessel alone or from Snapshot, where the scope below nests inside the one
// already open. The result still holds raw bytes: nlohmann's dump throws on text that is not
// UTF-8, so a direct caller has to run MakeDisplayable first, as Snapshot does.
json VesselSnapshot(const World& world, const Vessel& v) {
    // The flight queries act on the active world: the snapshot's world is
    // made active while it is read.
    ActiveWorldScope active(const_cast<World&>(world));
    json j;
    j["name"] = v.name;
    j["class"] = v.className;
    j["module"] = v.moduleName.empty() ? json(nullptr) : json(v.moduleName);
    // Total mass is the empty mass plus what is left in every tank: 1000 empty with tanks holding
    // 200 and 50 gives 1250.
    double mass = v.emptyMass;
    for (const auto& p : v.propellants) mass += p.mass;
    j["mass"] = mass;
    j["emptyMass"] = v.emptyMass;
    j["size"] = v.size;
    j["pmi"] = Vec(v.pmi);
    j["cw"] = json::array({v.cwZPositive, v.cwZNegative, v.cwX, v.cwY});
    j["crossSections"] = Vec(v.crossSections);
    j["rotDrag"] = Vec(v.rotDrag);
    j["cameraOffset"] = Vec(v.cameraOffset);
    j["touchdownPoints"] =
        json::array({Vec(v.touchdownPoints[0]), Vec(v.touchdownPoints[1]), Vec(v.touchdownPoints[2])});
    j["trimScale"] = v.trimScale;
    j["wingAspect"] = v.wingAspect;
    j["wingEffectiveness"] = v.wingEffectiveness;
    j["pitchMomentScale"] = v.pitchMomentScale;
    j["bankMomentScale"] = v.bankMomentScale;
    j["hasLiftFunction"] = v.liftFunction != nullptr;
    j["maxThrust"] = {{"main", v.maxThrust[ENGINE_MAIN]},
                      {"retro", v.maxThrust[ENGINE_RETRO]},
                      {"hover", v.maxThrust[ENGINE_HOVER]},
                      {"attitude", v.maxThrust[ENGINE_ATTITUDE]}};
    // The capacity of the default tank alone, not the sum of the tanks. It stays 0 when no tank
    // carries the default id.
    double maxFuel = 0;
    for (const auto& p : v.propellants) {
        if (p.id == v.defaultPropellant) maxFuel = p.maxMass;
    }
    j["maxFuelMass"] = maxFuel;
    j["isp"] = v.isp;

    json meshes = json::array();
    for (std::size_t i = 0; i < v.meshes.size(); ++i) {
        const MeshSlot& m = v.meshes[i];
        // Slots that are not present are skipped, yet the index written is the slot's own place in
        // v.meshes. With slots 0 and 2 present the list holds indexes 0 and 2, so a reader must go
        // by "index" and not by position.
        if (!m.present) continue;
        meshes.push_back({{"index", i},
                          {"name", m.mesh ? json(m.name) : json(nullptr)},
                          {"offset", Vec(m.offset)},
                          {"visibleInternal", m.visibleInternal},
                          {"visibilityMode", m.visibilityMode}});
    }
    j["meshes"] = meshes;

    json propellants = json::array();
    for (const auto& p : v.propellants) {
        propellants.push_back({{"id", p.id}, {"maxMass", p.maxMass}, {"mass", p.mass}, {"efficiency", p.efficiency}});
    }
    j["propellants"] = propellants;
    // An id of 0 means that no default tank is set.
    j["defaultPropellant"] = v.defaultPropellant ? json(v.defaultPropellant) : json(nullptr);

    json thrusters = json::array();
    // The thrust and isp written here are the flown figures, with the vessel's variation factors
    // already in them. A module that asks through GetThrusterMax0 gets the declared figure
    // instead, so the two differ for a varied vessel.
    for (const auto& t : v.thrusters) {
        thrusters.push_back({{"id", t.id},
                             {"pos", Vec(t.pos)},
                             {"dir", Vec(t.dir)},
                             {"maxThrust", t.maxThrust0},
                             {"isp", t.isp0},
                             {"ispRef", t.ispRef},
                             {"pRef", t.pRef},
                             {"propellant", t.propellant ? json(t.propellant) : json(nullptr)},
                             {"level", t.level}});
    }
    j["thrusters"] = thrusters;

    json groups = json::object();
    // Keys of a JSON object are text, so group 3 appears under "3". A group whose id is 0 is left
    // out.
    for (int g = 0; g < THGROUP_COUNT; ++g) {
        if (v.groups[g].id != 0) groups[std::to_string(g)] = v.groups[g].thrusters;
    }
    j["thrusterGroups"] = groups;

    json exhausts = json::array();
    for (const auto& e : v.exhausts) {
        exhausts.push_back({{"thruster", e.thruster},
                            {"length", e.length},
                            {"width", e.width},
                            {"pos", Vec(e.pos)},
                            {"dir", Vec(e.dir)},
                            {"texture", e.texture.empty() ? json(nullptr) : json(e.texture)}});
    }
    j["exhausts"] = exhausts;

    json streams = json::array();
    for (const auto& s : v.exhaustStreams) {
        streams.push_back({{"thruster", s.thruster},
                           {"pos", Vec(s.pos)},
                           {"spec", s.hasSpec ? SpecJson(s.spec, world) : json(nullptr)}});
    }
    j["exhaustStreams"] = streams;

    json refs = json::array();
    for (const auto& r : v.exhaustRefs) {
        refs.push_back(
            {{"type", r.type}, {"pos", Vec(r.pos)}, {"dir", Vec(r.dir)}, {"length", r.length}, {"width", r.width}});
    }
    j["exhaustRefs"] = refs;

    json attRefs = json::array();
    for (const auto& r : v.attExhaustRefs) {
        json modes = json::array();
        // nlohmann makes an object from a brace list only if every entry is a pair that starts
        // with a string. Three bare numbers therefore become an inner array, while the lists of
        // named pairs around this become objects.
        for (const auto& m : r.modes) modes.push_back({m[0], m[1], m[2]});
        attRefs.push_back(
            {{"pos", Vec(r.pos)}, {"dir", Vec(r.dir)}, {"width", r.width}, {"length", r.length}, {"modes", modes}});
    }
    j["attExhaustRefs"] = attRefs;

    json docks = json::array();
    for (const auto& d : v.docks) docks.push_back({{"pos", Vec(d.pos)}, {"dir", Vec(d.dir)}, {"rot", Vec(d.rot)}});
    j["docks"] = docks;

    json animations = json::array();
    for (const auto& a : v.animations) {
        // Dead entries are skipped and the others keep their ids, so ids may have gaps.
        if (!a.alive) continue;
        animations.push_back(
            {{"id", a.id}, {"state", a.state}, {"defaultState", a.defaultState}, {"components", a.components.size()}});
    }
    j["animations"] = animations;

    json transforms = json::object();
    if (!v.visuals.empty()) {
        // The transforms come from the first visual alone; with no visual the object stays empty.
        for (const auto& [key, m] : v.visuals.front().groupTransforms) {
            // Drops transforms of mesh indexes the vessel has no slot for. The test is on the slot
            // count, so a slot that is not present still passes.
            if (key.first < 0 || static_cast<std::size_t>(key.first) >= v.meshes.size()) continue;
            json rows = json::array();
            // The 16 numbers lie row after row: r = 1 takes m[4] to m[7].
            for (int r = 0; r < 4; ++r) rows.push_back({m[r * 4], m[r * 4 + 1], m[r * 4 + 2], m[r * 4 + 3]});
            // Mesh 2 and group 5 give the key "2:5".
            transforms[std::to_string(key.first) + ":" + std::to_string(key.second)] = rows;
        }
    }
    j["meshGroupTransforms"] = transforms;
    j["registeredAnimations"] = v.registeredAnimations;

    json navmodes = json::array();
    // The flags become a list of the modes that are on: flags 3 and 5 set give [3, 5].
    for (std::size_t m = 0; m < v.navmodes.size(); ++m) {
        if (v.navmodes[m]) navmodes.push_back(m);
    }
    j["navmodes"] = navmodes;
    j["engineLevel"] = GroupLevel(v, THGROUP_MAIN);
    j["visual"] = !v.visuals.empty();
    j["createdAt"] = v.createdAt;
    j["createdBy"] = v.createdBy.empty() ? json(nullptr) : json(v.createdBy);
    j["state"] = StateJson(v);
    return j;
}

json Snapshot(const World& world) {
    // The flight queries act on the active world: the snapshot's world is
    // made active while it is read.
    ActiveWorldScope active(const_cast<World&>(world));
    json j;
    j["time"] = world.simTime;
    j["mjd"] = world.mjd();
    const Vessel* focus = nullptr;
    for (const auto& v : world.vessels) {
        // A deleted vessel stays in the list until DestroyDeletedVessels drops it, so a matching
        // id is not enough.
        if (v->id == world.focus && !v->deleted) focus = v.get();
    }
    j["focus"] = focus ? json(focus->name) : json(nullptr);
    // The buffer has a fixed size, and strnlen stops at its end even if the text fills it without
    // a terminating zero.
    j["debugString"] =
        std::string(world.debugString.data(), strnlen(world.debugString.data(), world.debugString.size()));
    json warnings = json::array();
    for (const auto& w : world.warnings) warnings.push_back(w);
    j["warnings"] = warnings;
    // How often a warning came again after its first time.
    json repeats = json::object();
    for (const auto& [message, count] : world.warningRepeats) {
        // Messages given a single time appear under "warnings" and are left out here.
        if (count > 0) repeats[message] = count;
    }
    j["warningRepeats"] = repeats;
    json events = json::array();
    for (const auto& e : world.events) events.push_back(EventJson(e));
    j["events"] = events;
    json vessels = json::array();
    for (const auto& v : world.vessels) {
        if (!v->deleted) vessels.push_back(VesselSnapshot(world, *v));
    }
    j["vessels"] = vessels;
    // Without both sound functions the "sound" key is missing altogether, which a reader can tell
    // from an empty list.
    if (world.soundRecordCount && world.soundRecord) {
        json sound = json::array();
        const int count = world.soundRecordCount();
        for (int i = 0; i < count; ++i) {
            // Set anew for each record, so a field that the call leaves alone comes out as null,
            // -1 or 0 and not as the previous record's value.
            const char* vessel = nullptr;
            const char* file = nullptr;
            int id = -1, stock = 0;
            if (world.soundRecord(i, &vessel, &id, &file, &stock) != 1) continue;
            sound.push_back({{"vessel", vessel ? json(vessel) : json(nullptr)},
                             {"id", id},
                             {"file", file ? json(file) : json(nullptr)},
                             {"stock", stock}});
        }
        j["sound"] = sound;
    }
    // Names and messages hold the files' bytes, often Windows-1252.
    MakeDisplayable(j);
    return j;
}

}  // namespace sim
