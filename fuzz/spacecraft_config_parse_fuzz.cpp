// The spacecraft's configuration reader alone, through its logic library:
// the input is its file, held in memory under its name in the host folder,
// and is read into the records, with no world and no vessel. Every count the records hold stays within
// its table, every name is terminated, every component drives a sequence
// that was read and takes its groups from the filled part of the pool, and
// a focus payload is one that was read.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzHost.h"
#include "config/ConfigReader.h"
#include "padsim/ProfileFile.h"

namespace {

using namespace spacecraft;

void CheckName(const char (&name)[kNameSize], const char* what) {
    if (std::memchr(name, '\0', kNameSize) == nullptr) fuzz::Fail(std::string(what) + " is not terminated");
}

void CheckCount(std::int32_t count, int limit, const char* what) {
    if (count < 0 || count > limit) fuzz::Fail(std::string(what) + " count " + std::to_string(count));
}

void Check(const SpacecraftConfig& c, const AnimationSet& a) {
    CheckName(c.path, "the path");
    CheckName(c.mainMeshName, "the main mesh name");
    CheckName(c.chute.meshName, "the chute mesh name");
    CheckCount(c.dockCount, kDockLimit, "dock");
    CheckCount(c.mainExhausts.count, kExhaustLimit, "main exhaust");
    CheckCount(c.hoverExhausts.count, kExhaustLimit, "hover exhaust");
    CheckCount(c.retroExhausts.count, kExhaustLimit, "retro exhaust");
    CheckCount(c.attitudeExhausts.count, kAttitudeExhaustLimit, "attitude exhaust");
    CheckCount(c.payloadCount, kPayloadLimit, "payload");
    for (int i = 0; i < c.payloadCount; ++i) {
        CheckName(c.payloads[i].meshName, "a payload mesh name");
        CheckName(c.payloads[i].className, "a payload class");
        CheckName(c.payloads[i].vesselName, "a payload name");
    }
    if (c.focusPayload != kNoFocusPayload && (c.focusPayload < 0 || c.focusPayload >= c.payloadCount)) {
        fuzz::Fail("focus payload " + std::to_string(c.focusPayload) + " of " + std::to_string(c.payloadCount));
    }
    CheckCount(a.sequenceCount, kSequenceLimit, "sequence");
    CheckCount(a.componentCount, kComponentLimit, "component");
    CheckCount(a.groupPoolFill, kGroupPoolLimit, "group pool");
    for (int i = 0; i < a.componentCount; ++i) {
        const AnimComponent& component = a.components[i];
        if (component.sequence < 0 || component.sequence >= a.sequenceCount) {
            fuzz::Fail("component " + std::to_string(i) + " drives sequence " + std::to_string(component.sequence));
        }
        if (component.groupCount < 0 || component.firstGroup < 0 ||
            component.firstGroup + component.groupCount > a.groupPoolFill) {
            fuzz::Fail("component " + std::to_string(i) + " takes groups beyond the pool's filled part");
        }
    }
    for (int i = 0; i < a.groupPoolFill; ++i) {
        if (a.groupPool[i] < 0) fuzz::Fail("a negative group in the pool");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Host& host = fuzz::Host::Get();
    static const std::string path = host.root() + "/Config/Spacecraft/Fuzz.ini";
    sim::SetProfileText(path, std::string_view(reinterpret_cast<const char*>(data), size));
    // The records are large; one pair for the whole run, reset per input.
    static const auto config = std::make_unique<SpacecraftConfig>();
    static const auto animation = std::make_unique<AnimationSet>();
    *config = SpacecraftConfig{};
    *animation = AnimationSet{};
    {
        // As a vessel's creation reads it: one read of the file.
        const sim::ProfileRead read;
        ReadConfig(path.c_str(), *config, *animation);
    }
    // The parsed text goes with its input: an input that leaves allocations
    // behind makes libFuzzer look for a leak, a run of its own each time.
    sim::ForgetProfileFiles();
    Check(*config, *animation);
    return 0;
}
