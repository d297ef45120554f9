/*
 * Warns of key presses that had no effect and names the keys the vessel would have answered to.
 * AfterFrame walks the world's event list from where the last call stopped, and for a press that
 * was not taken it looks up the vessel and builds one warning. KeysTaken supplies the list by the
 * module's name; for a spacecraft, AnimationKeys adds the keys bound in its configuration file,
 * worded by AnimationKeyLabel.
 */
#include "UntakenKeyWatch.h"

#include <cstdio>

#include "OrbiterKeys.h"
#include "check/PartClasses.h"
#include "config/ConfigKeys.h"
#include "config/ConfigValues.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/ProfileFile.h"

namespace padsim {

namespace {

// The label --key takes for an animation key's scan code.
std::string AnimationKeyLabel(int scanCode) {
    // The range also spans keypad keys that carry no digit, such as minus and plus. Those match no
    // row, fall through to the letter checks and end as the empty label, which AnimationKeys
    // leaves out.
    if (scanCode >= OAPI_KEY_NUMPAD7 && scanCode <= OAPI_KEY_NUMPAD0) {
        static const struct {
            int scanCode;
            char digit;
        } pad[] = {{OAPI_KEY_NUMPAD0, '0'}, {OAPI_KEY_NUMPAD1, '1'}, {OAPI_KEY_NUMPAD2, '2'}, {OAPI_KEY_NUMPAD3, '3'},
                   {OAPI_KEY_NUMPAD4, '4'}, {OAPI_KEY_NUMPAD5, '5'}, {OAPI_KEY_NUMPAD6, '6'}, {OAPI_KEY_NUMPAD7, '7'},
                   {OAPI_KEY_NUMPAD8, '8'}, {OAPI_KEY_NUMPAD9, '9'}};
        for (const auto& p : pad) {
            // The module takes a keypad digit only with the left Shift held.
            if (p.scanCode == scanCode) return std::string("shift+KP") + p.digit;
        }
    }
    if (scanCode == OAPI_KEY_G) return "G";
    if (scanCode == OAPI_KEY_K) return "K";
    return "";
}

// The spacecraft's animation keys, from the file it reads.
void AnimationKeys(const std::string& hostFolder, const sim::Vessel& vessel, std::vector<std::string>& keys) {
    const std::string file = check::SpacecraftFileOf(hostFolder, vessel.name, vessel.className);
    if (file.empty()) return;
    const auto document = sim::ProfileDocumentFor(file);
    if (!document) return;
    const spacecraft::SectionSpec& spec = spacecraft::SectionFor(spacecraft::SectionKind::AnimSequence);
    for (int n = 0; n < spec.limit; ++n) {
        const std::string section = spec.name + std::to_string(n);
        // Sections count up from 0 without gaps: with 0, 1 and 3 in the file, the missing 2 ends
        // the scan and 3 is not listed. A section that lacks a KEY is merely passed over.
        if (document->FindSection(section) == nullptr) break;
        const sim::ProfileEntry* key = document->Find(section, "KEY");
        if (key == nullptr) continue;
        const std::string label = AnimationKeyLabel(spacecraft::ScanCodeFromKeyLetter(key->value.c_str()));
        if (!label.empty()) keys.push_back(label + " (" + section + ")");
    }
}

}  // namespace

std::vector<std::string> KeysTaken(const std::string& hostFolder, const sim::Vessel& vessel) {
    std::vector<std::string> keys;
    if (sim::EqualIgnoringCase(vessel.moduleName, "multistage")) {
        keys = {"J (jettison)", "F (fairing)", "P (autopilot)"};
    } else if (sim::EqualIgnoringCase(vessel.moduleName, "TalvaneArms")) {
        keys = {"O (the Viz arms)", "I (the Mach arms)"};
    } else if (sim::EqualIgnoringCase(vessel.moduleName, "spacecraft")) {
        keys = {"J (release the next payload)", "P (parachute)"};
        AnimationKeys(hostFolder, vessel, keys);
    }
    return keys;
}

void UntakenKeyWatch::AfterFrame(sim::World& world) {
    for (; next_ < world.events.size(); ++next_) {
        const sim::Event& e = world.events[next_];
        if (e.kind != sim::EventKind::Key) continue;
        // Still undecided. Returning before next_ advances makes the next call start at this same
        // event, and later events wait behind it, so warnings keep the order of the events.
        if (e.keyTaken < 0) return;  // released next frame
        if (e.keyTaken > 0 || e.vessel.empty()) continue;
        char head[96];
        std::snprintf(head, sizeof head, "key %s at %.2f s: ", e.detail.c_str(), e.time);
        const sim::Vessel* vessel = sim::FindVesselByName(world, e.vessel);
        std::string text = head;
        if (vessel == nullptr || vessel->moduleName.empty()) {
            text += e.vessel + ", in focus, has no module (a passive body): no key does anything on it";
        } else {
            text += e.vessel + "'s module (" + vessel->moduleName + ") did not take it, so it did nothing";
            const std::vector<std::string> keys = KeysTaken(world.hostFolder, *vessel);
            // A module KeysTaken does not list gives an empty list, and the warning then ends
            // without naming keys.
            if (!keys.empty()) {
                text += "; " + e.vessel + " takes ";
                for (std::size_t i = 0; i < keys.size(); ++i) text += (i > 0 ? ", " : "") + keys[i];
            }
        }
        sim::Warn(world, text);
    }
}

}  // namespace padsim
