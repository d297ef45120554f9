/*
 * Fills the spacecraft and animation records from a configuration file, and works out which file
 * to use. ReadConfig runs the section readers in a fixed order, because the focus needs the
 * payload count and the components need the sequence count. Single sections are read directly,
 * while numbered families go through ReadFamily, which hands each entry's converted values to a
 * callback that files them. The key tables supply names, defaults and conditions, so the functions
 * here mainly move values into fields. Each reader resets its count or record first, so records
 * can be filled again.
 */
#include "config/ConfigReader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "ConfigText.h"
#include "Platform.h"
#include "config/ConfigKeys.h"
#include "config/ConfigValues.h"
#include "config/SectionList.h"

namespace spacecraft {
namespace {

// Room for the prefix, the number and the closing zero; the longest prefix in the tables,
// ANIM_COMP_, has ten characters.
constexpr int kSectionNameSize = 32;

// A family's section names, prefix followed by a number in decimal, cut to
// fit as snprintf would cut them; the prefix is copied once for them all.
class NumberedSectionName {
public:
    // Stops one character short of the buffer so that a closing zero always fits, even for a
    // prefix that is cut.
    explicit NumberedSectionName(const char* prefix) {
        while (prefix[prefixLength_] != '\0' && prefixLength_ + 1 < sizeof(name_)) {
            name_[prefixLength_] = prefix[prefixLength_];
            ++prefixLength_;
        }
    }
    // Writes the number over the previous one, right after the prefix, and returns the shared
    // buffer. The name is therefore good only until the next call. For "DOCK_" the prefix length
    // is 5, so For(12) puts two digits at positions 5 and 6 and the closing zero at 7.
    const char* For(int n) {
        char digits[16];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), n);
        const std::size_t room = sizeof(name_) - 1 - prefixLength_;
        const std::size_t count = std::min(static_cast<std::size_t>(written.ptr - digits), room);
        std::memcpy(name_ + prefixLength_, digits, count);
        // to_chars writes no closing zero, and a shorter number after a longer one would otherwise
        // keep the old last digit.
        name_[prefixLength_ + count] = '\0';
        return name_;
    }

private:
    char name_[kSectionNameSize] = {};
    std::size_t prefixLength_ = 0;
};

// Reads a numbered family: entry n lives in section prefix + n; the family
// ends at the first list key that reads as empty text, or at the limit.
// store(section, values) files one entry (or leaves it out). One set of
// values serves every entry: a family has up to 64 of them, a set is
// kilobytes of text, and a key that reads the text it read for the entry
// before keeps its conversion. The keys an entry does not read are cleared
// for it, so it sees them as a set of its own would have them; those it
// reads it reads afresh (no key of a family derives its default from
// another).
//
// A section the file does not have gives every key its default, and is
// asked for none where its list key's default goes on with the family (the
// exhaust families read all 112 of their sections, most of them absent);
// the values an absent section read serve the absent ones after it as they
// are. Where that default is empty text the absent section is still asked
// for its list key: the lookups then show where the family ended.
template <class Store>
void ReadFamily(const char* path, const SectionList& sections, SectionKind kind, Store store) {
    const SectionSpec& spec = SectionFor(kind);
    const int keyCount = std::min(static_cast<int>(spec.keys.size()), kMaxKeysPerSection);
    const KeySpec* const keys = spec.keys.data();
    // True for the exhaust families, whose OFF defaults to "(0,0,0)", and false for the others,
    // whose list key defaults to empty text. When false, no section is treated as absent below and
    // each one is looked up in the file.
    const bool absentGoesOn = keyCount > 0 && keys[0].defaultText != nullptr && keys[0].defaultText[0] != '\0';
    SectionValues values;
    bool valuesOfAnAbsentSection = false;
    NumberedSectionName names(spec.name);
    for (int n = 0; n < spec.limit; ++n) {
        const char* section = names.For(n);
        // MayHave is used in one direction only: a no skips the file, while a yes leads to a
        // normal read, which still gives the defaults if the section turns out not to be there.
        const bool absent = absentGoesOn && !sections.MayHave(section);
        // With EX_MAIN_0 and EX_MAIN_1 in the file and nothing after them, values are read for 0,
        // 1 and 2. Numbers 3 to 15 reuse the defaults read for 2, yet each is still stored.
        if (!absent || !valuesOfAnAbsentSection) {
            const char* from = absent ? "" : path;
            for (int key = 1; key < keyCount; ++key) {
                if (keys[key].when != KeyCondition::Always) values.values[key] = ConfigValue{};
            }
            ReadKey(from, section, spec.keys, 0, values);
            // The text is tested and not the converted value, because a list key of (0,0,0) is a
            // valid entry. The test comes before the other keys are read, so the section that ends
            // a family costs one lookup.
            if (values[0].text[0] == '\0') return;
            for (int key = 1; key < keyCount; ++key) {
                if (keys[key].when == KeyCondition::Always) ReadKey(from, section, spec.keys, key, values);
            }
            // Reset by every section that is read from the file, so an absent section after a
            // present one reads the defaults again and does not inherit that section's values.
            valuesOfAnAbsentSection = absent;
        }
        store(section, values);
    }
}

// Copies points until the first one whose text is empty. A point with text that is not a full pair
// still counts, as (0,0), because only empty text ends the curve. FinishLiftCurve runs after the
// last point, also when the curve has none.
void ReadLift(const char* path, LiftCurve& curve) {
    const SectionSpec& spec = SectionFor(SectionKind::Lift);
    SectionValues values;
    curve = LiftCurve{};
    for (int i = 0; i < lift_key::Count; ++i) {
        ReadKey(path, spec.name, spec.keys, i, values);
        if (values[i].text[0] == '\0') break;
        curve.angleDeg[i] = values[i].pair[0];
        curve.coefficient[i] = values[i].pair[1];
        curve.pointCount = i + 1;
    }
    FinishLiftCurve(curve);
}

// Reads the unconditional keys of CONFIG in one pass, then copies them field by field. FOCUS is
// left to ReadFocus, since the payloads are not counted yet. The touchdown points arrive with
// their defaults already worked out, so no fallback is needed here.
void ReadMainSection(const char* path, SpacecraftConfig& c) {
    const SectionSpec& spec = SectionFor(SectionKind::Config);
    SectionValues v;
    ReadKeys(path, spec.name, spec.keys, KeyCondition::Always, v);
    using namespace config_key;
    config_text::CopyField(c.mainMeshName, sizeof(c.mainMeshName), v[MeshName].text);
    c.sizeM = v[Size].number;
    c.cameraOffset = v[Camera].vector;
    // Only 1 switches this on; VISIBLE=2 counts as off, whereas PLANE is kept as the number read.
    c.visibleInternal = v[Visible].integer == 1;
    c.emptyMassKg = v[EmptyMass].number;
    c.fuelMassKg = v[FuelMass].number;
    c.mainThrustN = v[MainThrust].number;
    c.retroThrustN = v[RetroThrust].number;
    c.hoverThrustN = v[HoverThrust].number;
    c.attitudeThrustN = v[AttitudeThrust].number;
    c.isp = v[Isp].number;
    c.trimScale = v[Trim].number;
    c.pmi = v[Pmi].vector;
    c.cwZPositive = v[CwZPos].number;
    c.cwZNegative = v[CwZNeg].number;
    c.cwX = v[CwX].number;
    c.cwY = v[CwY].number;
    c.crossSections = v[CrossSection].vector;
    c.cogHeightM = v[Cog].number;
    c.landingPoints[0] = v[LandPt1].vector;
    c.landingPoints[1] = v[LandPt2].vector;
    c.landingPoints[2] = v[LandPt3].vector;
    c.launchPoints[0] = v[LaunchPt1].vector;
    c.launchPoints[1] = v[LaunchPt2].vector;
    c.launchPoints[2] = v[LaunchPt3].vector;
    c.pitchMomentScale = v[PitchMomentScale].number;
    c.bankMomentScale = v[BankMomentScale].number;
    c.rotDrag = v[RotDrag].vector;
    c.wingAspect = v[WingAspect].number;
    c.wingEffectiveness = v[WingEffectiveness].number;
    c.plane = v[Plane].integer;
}

// Must run after ReadPayloads, as it checks the number against the payload count. With three
// payloads the valid numbers are 0 to 2, and FOCUS=3 or a negative number leaves kNoFocusPayload
// in place.
void ReadFocus(const char* path, SpacecraftConfig& c) {
    c.focusPayload = kNoFocusPayload;
    if (c.payloadCount < 1) return;
    const SectionSpec& spec = SectionFor(SectionKind::Config);
    SectionValues v;
    ReadKeys(path, spec.name, spec.keys, KeyCondition::PayloadsRead, v);
    const int focus = v[config_key::Focus].integer;
    if (focus >= 0 && focus < c.payloadCount) c.focusPayload = focus;
}

void ReadChute(const char* path, ChuteSpec& chute) {
    const SectionSpec& spec = SectionFor(SectionKind::Chute);
    SectionValues v;
    // Cleared before the early return, so a file without a parachute leaves an unconfigured record
    // and not the values of an earlier read.
    chute = ChuteSpec{};
    ReadKey(path, spec.name, spec.keys, chute_key::MeshName, v);
    if (v[chute_key::MeshName].text[0] == '\0') return;
    ReadKeys(path, spec.name, spec.keys, KeyCondition::ChuteMeshGiven, v);
    chute.configured = true;
    config_text::CopyField(chute.meshName, sizeof(chute.meshName), v[chute_key::MeshName].text);
    chute.meshOffset = v[chute_key::MeshOffset].vector;
    chute.cwZPositive = v[chute_key::CwZPos].number;
}

void ReadDocks(const char* path, const SectionList& sections, SpacecraftConfig& c) {
    c.dockCount = 0;
    ReadFamily(path, sections, SectionKind::Dock, [&](const char*, const SectionValues& v) {
        // The count doubles as the next free slot. The family limit in the section table is what
        // keeps it within the array, so this callback needs no check of its own.
        DockSpec& dock = c.docks[c.dockCount++];
        dock.position = v[dock_key::Pos].vector;
        dock.approachDirection = v[dock_key::Dir].vector;
        dock.referenceDirection = v[dock_key::Rot].vector;
    });
}

// One exhaust section's shape, the part engine and attitude exhausts share,
// into the next slot of either kind of set; returns the slot.
template <class Set>
int ReadExhaustShape(const SectionValues& v, Set& set) {
    // The old count is the slot and is returned, so that the attitude reader can add its mode
    // fields to the same entry.
    const int i = set.count++;
    set.offset[i] = v[exhaust_key::Off].vector;
    set.direction[i] = v[exhaust_key::Dir].vector;
    set.length[i] = v[exhaust_key::Length].number;
    set.width[i] = v[exhaust_key::Width].number;
    return i;
}

void ReadEngineExhausts(const char* path, const SectionList& sections, SectionKind kind, ExhaustSet& set) {
    set.count = 0;
    ReadFamily(path, sections, kind, [&](const char*, const SectionValues& v) { ReadExhaustShape(v, set); });
}

// Each section gives one thruster with up to two modes. An axis of -1 means the thruster has no
// such mode; the sense is stored even then.
void ReadAttitudeExhausts(const char* path, const SectionList& sections, AttitudeExhaustSet& set) {
    set.count = 0;
    ReadFamily(path, sections, SectionKind::AttitudeExhaust, [&](const char*, const SectionValues& v) {
        const int i = ReadExhaustShape(v, set);
        set.rotationAxis[i] = v[exhaust_key::RotAxis].integer;
        set.rotationSense[i] = v[exhaust_key::RotCw].integer;
        set.linearAxis[i] = v[exhaust_key::LinAxis].integer;
        set.linearSense[i] = v[exhaust_key::LinCw].integer;
    });
}

void ReadPayloads(const char* path, const SectionList& sections, SpacecraftConfig& c) {
    c.payloadCount = 0;
    ReadFamily(path, sections, SectionKind::Payload, [&](const char*, const SectionValues& v) {
        PayloadSpec& payload = c.payloads[c.payloadCount++];
        using namespace payload_key;
        config_text::CopyField(payload.meshName, sizeof(payload.meshName), v[MeshName].text);
        // An empty vessel name falls back to the mesh name, which cannot be empty here because an
        // empty MESHNAME has already ended the family.
        const char* name = v[Name].text[0] != '\0' ? v[Name].text : v[MeshName].text;
        config_text::CopyField(payload.vesselName, sizeof(payload.vesselName), name);
        config_text::CopyField(payload.className, sizeof(payload.className), v[Module].text);
        payload.offset = v[Off].vector;
        payload.massKg = v[Mass].number;
        payload.separationVelocity = v[Speed].vector;
        payload.separationRotationRate = v[RotSpeed].vector;
    });
}

void ReadSequences(const char* path, const SectionList& sections, AnimationSet& animation) {
    animation.sequenceCount = 0;
    ReadFamily(path, sections, SectionKind::AnimSequence, [&](const char*, const SectionValues& v) {
        AnimSequence& sequence = animation.sequences[animation.sequenceCount++];
        // Puts the running state back to its initial values as well, so a slot used by an earlier
        // read does not keep its old position or progress.
        sequence = AnimSequence{};
        sequence.key = v[sequence_key::Key].integer;
        sequence.durationS = v[sequence_key::Duration].number;
        sequence.repeat = v[sequence_key::Repeat].integer;
    });
}

// The comparison is exact and case matters: "translate" gives a rotation, as does a missing TYPE
// through its default ROTATE.
ComponentKind KindFromType(const char* type) {
    if (std::strcmp(type, "TRANSLATE") == 0) return Translation;
    if (std::strcmp(type, "SCALE") == 0) return Scaling;
    return Rotation;
}

// Needs the sequences already read. ReadFamily supplies the keys common to all components, and the
// callback then reads those of the component's own motion from the same section.
void ReadComponents(const char* path, const SectionList& sections, AnimationSet& animation) {
    animation.componentCount = 0;
    const SectionSpec& spec = SectionFor(SectionKind::AnimComponent);
    ReadFamily(path, sections, SectionKind::AnimComponent, [&](const char* section, const SectionValues& read) {
        using namespace component_key;
        // The set passed in is constant and serves the next entry too, so the motion's own keys
        // are read into a copy.
        SectionValues v = read;
        const ComponentKind kind = KindFromType(v[Type].text);
        const KeyCondition own = kind == Translation ? KeyCondition::Translation
                                 : kind == Scaling   ? KeyCondition::Scaling
                                                     : KeyCondition::Rotation;
        ReadKeys(path, section, spec.keys, own, v);
        const int sequence = v[Seq].integer;
        // Leaves out only this component; the family goes on. The check comes before a slot is
        // taken, so the stored components stay without gaps: if ANIM_COMP_0 names a sequence that
        // does not exist, ANIM_COMP_1 lands in slot 0.
        if (sequence < 0 || sequence >= animation.sequenceCount) return;
        AnimComponent& component = animation.components[animation.componentCount++];
        component = AnimComponent{};
        component.sequence = sequence;
        component.rangeStart = v[Range].pair[0];
        component.rangeEnd = v[Range].pair[1];
        component.kind = kind;
        switch (kind) {
            case Translation:
                component.a = v[Shift0].vector;
                component.b = v[Shift].vector;
                break;
            case Rotation:
                component.a = v[RotAxis].vector;
                component.b = v[RotPnt].vector;
                // The start and end angles share one vector, already in radians; the third number
                // is unused for a rotation.
                component.r = VECTOR3{v[Angle0].number, v[Angle].number, 0};
                break;
            case Scaling:
                component.a = v[Scale0].vector;
                component.b = v[Scale].vector;
                component.r = v[Ref].vector;
                break;
        }
        component.applied = RestingValue(kind);
        // Taken before the groups are appended, because appending moves the fill mark. With the
        // mark at 4 and GROUPS=2,5, the component gets first group 4 and count 2, and the mark
        // moves to 6.
        component.firstGroup = animation.groupPoolFill;
        component.groupCount = AppendGroupList(v[Groups].text, animation);
    });
}

}  // namespace

// Builds the path without checking that the file exists. The name must be a plain file name, so
// one with a slash or backslash is refused. On failure the path is empty, provided there is a
// buffer to write to.
bool MakeConfigPath(const char* vesselName, char* path, std::size_t pathSize) {
    if (path == nullptr || pathSize == 0) return false;
    path[0] = '\0';
    if (vesselName == nullptr || std::strpbrk(vesselName, "\\/") != nullptr) return false;
    char folder[kNameSize];
    config_text::HostFolderPrefix(folder, sizeof(folder));
    const int written = std::snprintf(path, pathSize, "%sConfig\\Spacecraft\\%s.ini", folder, vesselName);
    // snprintf returns the length the full text needs, so a value equal to the buffer size already
    // means the path was cut; it is dropped rather than returned incomplete.
    if (written < 0 || static_cast<std::size_t>(written) >= pathSize) {
        path[0] = '\0';
        return false;
    }
    return true;
}

// Tries the file named after the vessel, then the one named after its class. If neither opens, the
// result is still the vessel's path and true, so true does not mean that a file was found. It is
// false when no vessel path could be made and the class gives no file either.
bool FindConfigPath(const char* vesselName, const char* className, char* path, std::size_t pathSize) {
    const auto exists = [](const char* file) {
        std::FILE* opened = PlatformOpenFile(file, "r");
        if (opened == nullptr) return false;
        std::fclose(opened);
        return true;
    };
    if (path == nullptr || pathSize == 0) return false;
    const bool made = MakeConfigPath(vesselName, path, pathSize);
    if (made && exists(path)) return true;
    // The class path gets its own buffer so that the vessel's path survives when the class has no
    // file.
    char classPath[kNameSize];
    if (MakeConfigPath(className, classPath, sizeof(classPath)) && exists(classPath) &&
        std::strlen(classPath) < pathSize) {
        std::memcpy(path, classPath, std::strlen(classPath) + 1);
        return true;
    }
    return made;
}

// Adds the indices of a comma-separated list to the shared pool and returns how many were stored,
// which the caller uses as the component's group count. "3,,7" stores 3 and 7 and returns 2.
int AppendGroupList(const char* list, AnimationSet& animation) {
    if (list == nullptr) return 0;
    int appended = 0;
    const char* field = list;
    for (const char* p = list;; ++p) {
        // The closing zero is treated like a comma, so the last field is handled before the loop
        // ends.
        if (*p != ',' && *p != '\0') continue;
        if (p > field) {
            char text[kNameSize];
            const std::size_t n = static_cast<std::size_t>(p - field);
            std::memcpy(text, field, n < sizeof(text) ? n : sizeof(text) - 1);
            text[n < sizeof(text) ? n : sizeof(text) - 1] = '\0';
            const int group = config_text::ParseInteger(text);
            // Negative indices, and those that come after the pool is full, are dropped and not
            // counted, so the count returned covers exactly the entries in the pool.
            if (group >= 0 && animation.groupPoolFill < kGroupPoolLimit) {
                animation.groupPool[animation.groupPoolFill++] = group;
                ++appended;
            }
        }
        if (*p == '\0') break;
        field = p + 1;
    }
    return appended;
}

// Fills both records from one file; a null path is treated as an empty one. The section list is
// built once and shared by all the numbered families.
void ReadConfig(const char* path, SpacecraftConfig& config, AnimationSet& animation) {
    if (path == nullptr) path = "";
    config_text::CopyField(config.path, sizeof(config.path), path);
    const SectionList sections(path);
    ReadLift(path, config.lift);
    ReadMainSection(path, config);
    ReadChute(path, config.chute);
    ReadDocks(path, sections, config);
    ReadEngineExhausts(path, sections, SectionKind::MainExhaust, config.mainExhausts);
    ReadEngineExhausts(path, sections, SectionKind::HoverExhaust, config.hoverExhausts);
    ReadEngineExhausts(path, sections, SectionKind::RetroExhaust, config.retroExhausts);
    ReadAttitudeExhausts(path, sections, config.attitudeExhausts);
    ReadPayloads(path, sections, config);
    ReadFocus(path, config);
    // The pool is shared by all components, so it is emptied once here and not for each component.
    animation.groupPoolFill = 0;
    ReadSequences(path, sections, animation);
    ReadComponents(path, sections, animation);
}

}  // namespace spacecraft
