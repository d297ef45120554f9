/*
 * Checks how a SoundKit finds an already loaded sound add-on, connects a vessel to it and passes
 * stock sound replacements on. One test runs with no add-on in the process; the others load a fake
 * library, set the identifier it will answer with, and read back through its FakeSound functions
 * what reached it. Each test first requires that no add-on is loaded, so a library left behind by
 * one test makes the next one fail.
 */
#include "sound/SoundKit.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace talvane {
namespace {

const OBJHANDLE Tower = reinterpret_cast<OBJHANDLE>(0x7a11);
constexpr const char* Wave = "Sound\\Talvane\\SilenceMoteur.wav";

bool AddonLoaded() {
    // RTLD_NOLOAD returns a handle only if the library is already resident, so asking never loads
    // it. A successful call still adds a reference, which the dlclose below has to give back or
    // the check itself would keep the add-on alive.
    void* library = dlopen("libOrbiterSound.so", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) dlclose(library);
    return library != nullptr;
}

// Loads one of the fake add-ons as the simulator would, before the kit
// looks for it, and checks that the kit gave back its reference: once the
// test has dropped its own, the library must be gone.
class LoadedAddon : public testing::Test {
protected:
    void Load(const char* path) {
        ASSERT_FALSE(AddonLoaded()) << "a sound add-on is left loaded in this process";
        library_ = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        setId_ = reinterpret_cast<void (*)(int)>(dlsym(library_, "FakeSoundSetId"));
        replacementCount_ = reinterpret_cast<int (*)()>(dlsym(library_, "FakeSoundReplacementCount"));
        lastId_ = reinterpret_cast<int (*)()>(dlsym(library_, "FakeSoundLastId"));
        lastStock_ = reinterpret_cast<int (*)()>(dlsym(library_, "FakeSoundLastStock"));
        lastVessel_ = reinterpret_cast<OBJHANDLE (*)()>(dlsym(library_, "FakeSoundLastVessel"));
        ASSERT_TRUE(setId_ && replacementCount_ && lastId_ && lastStock_ && lastVessel_);
    }
    // The SoundKit is local to the test body and already destroyed here, so a reference it gives
    // up only on destruction also counts as returned.
    void TearDown() override {
        if (library_ != nullptr) dlclose(library_);
        EXPECT_FALSE(AddonLoaded()) << "the kit kept a reference to the add-on";
    }

    void* library_ = nullptr;
    void (*setId_)(int) = nullptr;
    int (*replacementCount_)() = nullptr;
    int (*lastId_)() = nullptr;
    int (*lastStock_)() = nullptr;
    OBJHANDLE (*lastVessel_)() = nullptr;
};

TEST(SoundKitAbsent, ConnectsToNothingAndReplacesNothing) {
    ASSERT_FALSE(AddonLoaded());
    SoundKit kit;
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(kit, Tower), -1);
    EXPECT_NE(kit.failure, nullptr);
    // 0 is an identifier the kit accepts when connected, so this refusal comes from the missing
    // connection; -1 below is what the failed connect returned.
    EXPECT_EQ(ReplaceStockSound3(kit, 0, Wave, 10), 0);
    EXPECT_EQ(ReplaceStockSound3(kit, -1, Wave, 10), 0);
    EXPECT_FALSE(AddonLoaded()) << "the kit must never load the add-on itself";
}

TEST_F(LoadedAddon, ConnectsAndPassesReplacementsOn) {
    Load(FAKE_SOUND_COMPLETE);
    setId_(7);
    SoundKit kit;
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(kit, Tower), 7);
    EXPECT_EQ(kit.failure, nullptr);
    EXPECT_EQ(lastVessel_(), Tower);
    EXPECT_EQ(ReplaceStockSound3(kit, 7, Wave, 11), 1);
    EXPECT_EQ(replacementCount_(), 1);
    EXPECT_EQ(lastId_(), 7);
    EXPECT_EQ(lastStock_(), 11);
}

TEST_F(LoadedAddon, OnlyIdentifiersZeroToFiftyNineReachTheAddon) {
    Load(FAKE_SOUND_COMPLETE);
    struct Case {
        int id;
        bool reaches;
    };
    for (const Case c : {Case{0, true}, Case{59, true}, Case{-1, false}, Case{60, false}, Case{61, false},
                         Case{INT_MAX, false}, Case{INT_MIN, false}}) {
        setId_(c.id);
        SoundKit kit;
        // The library stays loaded through the loop and its count keeps growing, so each case
        // compares with the count before it: id 59 takes it from 1 to 2, and id 60 must leave it
        // at 2.
        const int before = replacementCount_();
        const int id = ConnectToOrbiterSoundDLL3(kit, Tower);
        // Connecting does not filter: even 60 or INT_MIN comes back unchanged, and the range is
        // enforced only when a replacement is requested.
        EXPECT_EQ(id, c.id) << "the kit hands on what the add-on answers";
        EXPECT_EQ(ReplaceStockSound3(kit, id, Wave, 10), c.reaches ? 1 : 0) << "id " << c.id;
        EXPECT_EQ(replacementCount_() - before, c.reaches ? 1 : 0) << "id " << c.id;
    }
}

TEST_F(LoadedAddon, ReplacementWithoutAFileDoesNothing) {
    Load(FAKE_SOUND_COMPLETE);
    setId_(3);
    SoundKit kit;
    ASSERT_EQ(ConnectToOrbiterSoundDLL3(kit, Tower), 3);
    EXPECT_EQ(ReplaceStockSound3(kit, 3, nullptr, 10), 0);
    EXPECT_EQ(replacementCount_(), 0);
}

TEST_F(LoadedAddon, IncompleteAddonCountsAsAbsent) {
    Load(FAKE_SOUND_INCOMPLETE);
    setId_(5);
    SoundKit kit;
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(kit, Tower), -1);
    EXPECT_NE(kit.failure, nullptr);
    // 5 lies within the accepted range, so the refusals here stem from the incomplete add-on and
    // not from the identifier.
    EXPECT_EQ(lastVessel_(), nullptr) << "the add-on is not asked for an identifier";
    EXPECT_EQ(ReplaceStockSound3(kit, 5, Wave, 10), 0);
}

}  // namespace
}  // namespace talvane
