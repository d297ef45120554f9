// Exhaust flames, particle streams and exhaust references: drawing only,
// kept so that the snapshot shows what a module declared.

#include "DeclaredParts.h"
#include "MeshLibrary.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace {

// A null handle means no texture and gives an empty name silently; an unknown one also gives an
// empty name, but with a warning, and the flame or stream is still declared. The active world is
// dereferenced without a check because a caller only has a vessel once VesselOfCall has found one
// in that world.
std::string TextureName(SURFHANDLE tex, sim::Vessel& v, const char* call) {
    if (tex == nullptr) return {};
    if (const sim::TextureRecord* t = sim::FindTextureRecord(*sim::ActiveWorld(), sim::HandleId(tex))) return t->name;
    sim::WarnCall(v, call, "unknown texture handle " + sim::HandleText(tex));
    return {};
}

// Shared by both AddExhaust overloads. The pointers are null when the module gave no place of its
// own. A thruster the vessel does not hold adds nothing and returns 0, which is also the index of
// the first flame, so the warning is what tells the two apart.
UINT AppendExhaust(sim::Vessel& v, THRUSTER_HANDLE thruster, double length, double width, const VECTOR3* pos,
                   const VECTOR3* dir, SURFHANDLE tex) {
    const sim::Thruster* t = sim::FindThruster(v, thruster, "AddExhaust");
    if (t == nullptr) return 0;
    sim::Exhaust e;
    e.thruster = t->id;
    e.length = length;
    e.width = width;
    // Position and direction count only as a pair; with either one null, both are taken from the
    // thruster.
    if (pos != nullptr && dir != nullptr) {
        e.pos = *pos;
        e.dir = *dir;
        e.hasPos = true;
    } else {
        // At the thruster, against its thrust.
        e.pos = t->pos;
        // A thruster pushing along {0, 0, 1} gets a flame along {0, 0, -1}. hasPos is not set
        // here, so a borrowed place stays distinguishable from a given one.
        e.dir = -t->dir;
    }
    e.texture = TextureName(tex, v, "AddExhaust");
    v.exhausts.push_back(std::move(e));
    // The index is the flame's place in the list, so the third flame declared gets 2.
    return static_cast<UINT>(v.exhausts.size() - 1);
}

}  // namespace

UINT VESSEL::AddExhaust(THRUSTER_HANDLE thruster, double length, double width, SURFHANDLE tex) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "AddExhaust");
    const UINT index = v ? AppendExhaust(*v, thruster, length, width, nullptr, nullptr, tex) : 0;
    return sim::Traced("AddExhaust", hVessel, index, thruster, length, width, tex);
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE thruster, double length, double width, const VECTOR3& pos, const VECTOR3& dir,
                        SURFHANDLE tex) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "AddExhaust");
    const UINT index = v ? AppendExhaust(*v, thruster, length, width, &pos, &dir, tex) : 0;
    return sim::Traced("AddExhaust", hVessel, index, thruster, length, width, pos, dir, tex);
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE thruster, const VECTOR3& pos, PARTICLESTREAMSPEC* spec) {
    PSTREAM_HANDLE result = nullptr;
    // A non-null t implies a non-null v, since the thruster is looked up only on a vessel that was
    // found; v needs no check of its own.
    if (auto [v, t] = sim::ThrusterOfCall(hVessel, thruster, "AddExhaustStream"); t != nullptr) {
        sim::ExhaustStream s;
        s.id = sim::ActiveWorld()->nextId++;
        s.thruster = t->id;
        s.pos = pos;
        if (spec != nullptr) {
            s.spec = *spec;
            s.hasSpec = true;
            // Called for its warning alone: the name is dropped, and an unknown texture does not
            // stop the stream from being added.
            if (spec->tex != nullptr) TextureName(spec->tex, *v, "AddExhaustStream");
        }
        v->exhaustStreams.push_back(s);
        result = sim::ToHandle<PSTREAM_HANDLE>(s.id);
    }
    // The trace records whether a spec was given, not its contents.
    return sim::Traced("AddExhaustStream", hVessel, result, thruster, pos, spec != nullptr);
}

UINT VESSEL::AddExhaustRef(EXHAUSTTYPE type, const VECTOR3& pos, double lengthScale, double widthScale,
                           const VECTOR3* dir) {
    UINT index = 0;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "AddExhaustRef")) {
        // This check must come before the table lookup below, which uses type directly as an index
        // into three entries.
        if (type < EXHAUST_MAIN || type > EXHAUST_HOVER) {
            sim::WarnCall(*v, "AddExhaustRef", "unknown exhaust type " + std::to_string(static_cast<int>(type)));
        } else {
            sim::ExhaustRef r;
            r.type = type;
            r.pos = pos;
            // Without a direction the flame points against the engine's thrust.
            static constexpr VECTOR3 defaults[3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}};
            // A hover flame declared without a direction gets {0, -1, 0}, opposite to a lift along
            // +y.
            r.dir = dir ? *dir : defaults[type];
            r.length = lengthScale;
            r.width = widthScale;
            v->exhaustRefs.push_back(r);
            index = static_cast<UINT>(v->exhaustRefs.size() - 1);
        }
    }
    return sim::Traced("AddExhaustRef", hVessel, index, type, pos, lengthScale, widthScale, dir);
}

void VESSEL::ClearExhaustRefs() {
    // Emptying the list makes the next AddExhaustRef return index 0 again, so indices handed out
    // earlier no longer identify the same entries.
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "ClearExhaustRefs")) v->exhaustRefs.clear();
    sim::TracedVoid("ClearExhaustRefs", hVessel);
}

// Width comes before length here, the reverse of AddExhaustRef; both are doubles, so the compiler
// accepts swapped arguments.
UINT VESSEL::AddAttExhaustRef(const VECTOR3& pos, const VECTOR3& dir, double widthScale, double lengthScale) {
    UINT index = 0;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "AddAttExhaustRef")) {
        sim::AttExhaustRef r;
        r.pos = pos;
        r.dir = dir;
        r.width = widthScale;
        r.length = lengthScale;
        v->attExhaustRefs.push_back(r);
        index = static_cast<UINT>(v->attExhaustRefs.size() - 1);
    }
    return sim::Traced("AddAttExhaustRef", hVessel, index, pos, dir, widthScale, lengthScale);
}

void VESSEL::AddAttExhaustMode(UINT index, ATTITUDEMODE mode, int axis, int dir) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "AddAttExhaustMode")) {
        // The index is unsigned, so this one comparison also refuses a negative value passed by a
        // module, which arrives as a very large number.
        if (index >= v->attExhaustRefs.size()) {
            sim::WarnCall(*v, "AddAttExhaustMode", "no attitude exhaust at index " + std::to_string(index));
        } else if (mode != ATTMODE_ROT && mode != ATTMODE_LIN) {
            sim::WarnCall(*v, "AddAttExhaustMode", "unknown attitude mode " + std::to_string(static_cast<int>(mode)));
        } else {
            // Modes accumulate: one exhaust can serve several, and repeating a call adds a second
            // equal entry.
            v->attExhaustRefs[index].modes.push_back({static_cast<int>(mode), axis, dir});
        }
    }
    sim::TracedVoid("AddAttExhaustMode", hVessel, index, mode, axis, dir);
}

void VESSEL::ClearAttExhaustRefs() {
    // The modes are stored inside the entries and go with them, so both must be declared again
    // afterwards.
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "ClearAttExhaustRefs")) v->attExhaustRefs.clear();
    sim::TracedVoid("ClearAttExhaustRefs", hVessel);
}
