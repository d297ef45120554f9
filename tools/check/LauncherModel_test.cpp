// The tools see the launcher as its reader made it: every field the key
// table fills reaches the model that check, diagram and the report use.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <type_traits>

#include "check/CheckRun.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace padsim::check {
namespace {

using multistage::ConfigKey;
using multistage::ConfigSection;
using multistage::ValueKind;

using test_support::ReadFile;

// The record a key's field lives in, for the first group, stage, piece or
// payload; null for sections the records do not keep (particle streams).
template <class Record>
const Record* RecordOf(const LauncherModel& model) {
    if constexpr (std::is_same_v<Record, multistage::LauncherRecords>) return &model;
    if constexpr (std::is_same_v<Record, multistage::BoosterGroupRec>) return &model.boosters[0];
    if constexpr (std::is_same_v<Record, multistage::StageRec>) return &model.stages[0];
    if constexpr (std::is_same_v<Record, multistage::InterstageRec>) return &model.interstages[0];
    if constexpr (std::is_same_v<Record, multistage::FairingRec>) return &model.fairing;
    if constexpr (std::is_same_v<Record, multistage::PayloadRec>) return &model.payloads[0];
    return nullptr;
}

template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, VECTOR3>) {
        return std::to_string(value.x) + "," + std::to_string(value.y) + "," + std::to_string(value.z);
    } else if constexpr (std::is_array_v<T>) {
        return std::string(value);
    } else {
        return std::to_string(static_cast<double>(value));
    }
}

template <class>
struct MemberClass;
template <class C, class T>
struct MemberClass<T C::*> {
    using type = C;
};

// The field's value as text; nullopt when the model has no such record.
std::optional<std::string> FieldText(const LauncherModel& model, const ConfigKey& key) {
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, std::monostate>) {
                return std::nullopt;
            } else {
                using Record = typename MemberClass<Member>::type;
                const Record* record = RecordOf<Record>(model);
                if (record == nullptr) return std::nullopt;
                return Text(record->*member);
            }
        },
        key.field);
}

const char* SectionName(ConfigSection section) {
    switch (section) {
        case ConfigSection::Misc: return "MISC";
        case ConfigSection::BoosterGroup: return "BOOSTER_1";
        case ConfigSection::Stage: return "STAGE_1";
        case ConfigSection::Interstage: return "SEPARATION_12";
        case ConfigSection::Fairing: return "FAIRING";
        case ConfigSection::Payload: return "PAYLOAD_1";
        default: return nullptr;
    }
}

// Values unlike any the demo holds, by kind; one of them must change the field.
std::vector<std::string> Candidates(ValueKind kind) {
    switch (kind) {
        case ValueKind::Number: return {"7.25", "9.5"};
        case ValueKind::Integer: return {"1", "0"};
        case ValueKind::Count: return {"3", "1"};
        case ValueKind::Vector: return {"(1.25,2.5,3.75)", "(4,5,6)"};
        case ValueKind::Text:
        case ValueKind::ShortText: return {"Walk\\Probe", "probe"};
        default: return {};
    }
}

TEST(LauncherModel, EveryFieldTheReaderFillsReachesTheTools) {
    test_support::ScratchFolder folder;
    folder.CopyExample("Meshes");
    folder.CopyExample("Textures");
    const std::string demo = ReadFile(PADSIM_EXAMPLES_DIR "/Config/Multistage/Demo.ini");
    ASSERT_FALSE(demo.empty());
    auto read = [&](const std::string& text) {
        const std::string file = folder.Write("Config/Multistage/Walk.ini", text);
        LauncherModel model;
        std::string error;
        EXPECT_TRUE(ReadLauncher(file, folder.path().string(), model, error)) << error;
        return model;
    };
    const LauncherModel base = read(demo);
    ASSERT_GE(base.boosterCount, 1);
    ASSERT_GE(base.stageCount, 2);
    ASSERT_GE(base.payloadCount, 1);
    int walked = 0;
    for (const ConfigKey& key : multistage::ConfigKeys) {
        const char* section = SectionName(key.section);
        const std::optional<std::string> before = FieldText(base, key);
        if (section == nullptr || !before) continue;
        SCOPED_TRACE(std::string(section) + " " + key.key);
        bool reached = false;
        for (const std::string& value : Candidates(key.kind)) {
            // The first key of a name wins, and only the first section of a
            // name is read: the variation goes first into the section's
            // first copy, or before the file when it has none.
            const std::string header = "[" + std::string(section) + "]";
            const std::string line = std::string(key.key) + "=" + value + "\n";
            const std::size_t at = demo.find(header + "\n");
            const std::string text = at == std::string::npos ? header + "\n" + line + demo
                                                             : demo.substr(0, at + header.size() + 1) + line +
                                                                   demo.substr(at + header.size() + 1);
            const LauncherModel varied = read(text);
            if (FieldText(varied, key) != before) reached = true;
        }
        EXPECT_TRUE(reached) << "a value written in the file does not reach the tools' model";
        ++walked;
    }
    // Every record's keys were walked, not a handful.
    EXPECT_GT(walked, 50);
}

}  // namespace
}  // namespace padsim::check
