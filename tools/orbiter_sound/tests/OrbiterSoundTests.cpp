// The stand-in sound add-on as a vessel module meets it: loaded into the
// process before the vessels, called with the vessels' handles.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "padsim/Simulation.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/HostFolder.h"

namespace {

// Drives the add-on through its exported C functions, with handles taken from a real simulation of
// 61 buoys. The library is loaded once for the suite and its function pointers are shared, while
// each test gets its own host folder and simulation. Identifiers and records live in the library
// and outlast a test, so every set-up resets them before it loads the scenario.
constexpr int VesselCount = 61;  // one more than the add-on has identifiers

struct Addon {
    int (*getVesselSoundId)(OBJHANDLE) = nullptr;
    int (*replace)(int, const char*, int) = nullptr;
    int (*recordCount)() = nullptr;
    int (*record)(int, const char**, int*, const char**, int*) = nullptr;
    void (*reset)() = nullptr;
};

class StandInSound : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_GLOBAL
        // offers the exports to libraries loaded afterwards.
        library_ = dlopen(PADSIM_ORBITER_SOUND_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        addon_.getVesselSoundId = reinterpret_cast<int (*)(OBJHANDLE)>(dlsym(library_, "GetVesselSoundID3"));
        addon_.replace = reinterpret_cast<int (*)(int, const char*, int)>(dlsym(library_, "ReplaceStockOBSound3"));
        addon_.recordCount = reinterpret_cast<int (*)()>(dlsym(library_, "PadsimSoundRecordCount"));
        addon_.record = reinterpret_cast<int (*)(int, const char**, int*, const char**, int*)>(
            dlsym(library_, "PadsimSoundRecord"));
        addon_.reset = reinterpret_cast<void (*)()>(dlsym(library_, "PadsimSoundReset"));
    }

    void SetUp() override {
        // dlsym returns null for a name it can't find, so a missing export stops the test here,
        // before a call through a null pointer.
        ASSERT_TRUE(addon_.getVesselSoundId && addon_.replace && addon_.recordCount && addon_.record && addon_.reset);
        addon_.reset();
        host_.WriteClass("Buoy", "Mass = 100\nSize = 1\n");
        std::ostringstream ships;
        for (int i = 0; i < VesselCount; ++i) {
            ships << "Buoy" << i << ":Buoy\n  STATUS Landed Earth\n  POS " << i * 0.01 << " 0\n  HEADING 0\nEND\n";
        }
        const std::string scenario = host_.WriteScenario(
            "Buoys.scn",
            "BEGIN_ENVIRONMENT\n  Date MJD 51544.5\nEND_ENVIRONMENT\nBEGIN_FOCUS\n  Ship Buoy0\nEND_FOCUS\n"
            "BEGIN_SHIPS\n" +
                ships.str() + "END_SHIPS\n");
        std::string error;
        ASSERT_TRUE(sim_.LoadScenario(scenario, host_.root(), error)) << error;
    }

    // The lookup result is dereferenced unchecked, so i must lie between 0 and VesselCount - 1.
    OBJHANDLE Buoy(int i) {
        return sim::HandleOf(sim_.world(), *sim::FindVesselByName(sim_.world(), "Buoy" + std::to_string(i)));
    }

    static void* library_;
    static Addon addon_;
    test_support::HostFolder host_;
    test_support::CheckedSimulation sim_;
};

void* StandInSound::library_ = nullptr;
Addon StandInSound::addon_;

TEST_F(StandInSound, HandsOutOneIdentifierPerVesselUntilSixtyAreTaken) {
    // Numbers follow the order of asking; asking from Buoy0 upwards makes each one equal the
    // buoy's index.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(addon_.getVesselSoundId(Buoy(i)), i);
    EXPECT_EQ(addon_.getVesselSoundId(Buoy(60)), -1) << "the sixty-first vessel";
    EXPECT_EQ(addon_.getVesselSoundId(Buoy(17)), 17) << "asking again gives the same identifier";
}

TEST_F(StandInSound, RefusesHandlesThatNameNoVessel) {
    EXPECT_EQ(addon_.getVesselSoundId(nullptr), -1);
    EXPECT_EQ(addon_.getVesselSoundId(reinterpret_cast<OBJHANDLE>(0xdead0000)), -1);
    // Buoy3 gets 0, not 3: it is the first valid handle to ask since the reset.
    EXPECT_EQ(addon_.getVesselSoundId(Buoy(3)), 0) << "refused handles use up no identifier";
}

TEST_F(StandInSound, RecordsReplacementsOfHandedOutIdentifiersOnly) {
    ASSERT_EQ(addon_.getVesselSoundId(Buoy(5)), 0);
    ASSERT_EQ(addon_.getVesselSoundId(Buoy(9)), 1);
    // Identifier 1 goes first on purpose: record 0 must then be Buoy9's, which shows that records
    // keep call order, not identifier order.
    EXPECT_EQ(addon_.replace(1, "Sound\\Buoy\\Bell.wav", 10), 1);
    EXPECT_EQ(addon_.replace(0, "Sound\\Buoy\\Horn.wav", 11), 1);
    // Only 0 and 1 are taken, so 2 is the nearest number that must be refused.
    EXPECT_EQ(addon_.replace(2, "Sound\\Buoy\\Horn.wav", 11), 0) << "never handed out";
    EXPECT_EQ(addon_.replace(-1, "Sound\\Buoy\\Horn.wav", 11), 0);
    EXPECT_EQ(addon_.replace(0, nullptr, 11), 0);
    ASSERT_EQ(addon_.recordCount(), 2);

    const char* vessel = nullptr;
    const char* file = nullptr;
    int id = -5, stock = -5;
    ASSERT_EQ(addon_.record(0, &vessel, &id, &file, &stock), 1);
    EXPECT_STREQ(vessel, "Buoy9");
    EXPECT_EQ(id, 1);
    EXPECT_STREQ(file, "Sound\\Buoy\\Bell.wav");
    EXPECT_EQ(stock, 10);
    ASSERT_EQ(addon_.record(1, &vessel, &id, &file, &stock), 1);
    EXPECT_STREQ(vessel, "Buoy5");
    EXPECT_EQ(stock, 11);

    // The last successful read overwrote id, so the marker is set again to reveal a write by the
    // refused calls.
    id = -5;
    EXPECT_EQ(addon_.record(2, &vessel, &id, &file, &stock), 0);
    EXPECT_EQ(addon_.record(-1, &vessel, &id, &file, &stock), 0);
    EXPECT_EQ(id, -5) << "outputs stay untouched";
}

TEST_F(StandInSound, ResetForgetsIdentifiersAndRecords) {
    ASSERT_EQ(addon_.getVesselSoundId(Buoy(5)), 0);
    ASSERT_EQ(addon_.replace(0, "a.wav", 10), 1);
    addon_.reset();
    EXPECT_EQ(addon_.recordCount(), 0);
    // Buoy8 receives the 0 that Buoy5 held, so numbering starts over although the same world is
    // still loaded.
    EXPECT_EQ(addon_.getVesselSoundId(Buoy(8)), 0);
}

}  // namespace
