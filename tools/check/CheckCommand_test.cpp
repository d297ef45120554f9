// padsim check as a command: its exit status and its two outputs.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "test_support/PadsimCommand.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

using Result = test_support::PadsimResult;
using test_support::Padsim;

TEST(CheckCommand, ExitsWithOneForAnErrorAndGivesTheSameFindingsAsJson) {
    test_support::ScratchFolder host;
    // The stage's mesh has to be there, or a warning about it would spoil the expected "0
    // warnings".
    host.CopyExample("Meshes");
    const std::string broken = host.Write("Config/Multistage/Broken.ini",
                                          "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nThrust=1500000\nFuelMass=120000\n"
                                          "EmptyMass=9000\nBurnTime=232\nHIEGHT=24\nOFF=(0 ,0,0)\n");

    const Result text = Padsim({"check", broken});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(
        text.out.find(broken + ":7: error: HIEGHT is not a key of [STAGE_1] and is never read; did you mean HEIGHT?"),
        std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(broken + ":8: error: OFF=(0 ,0,0) is not a vector"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("2 errors, 0 warnings"), std::string::npos) << text.out;
    // The staging table is printed in spite of the two errors.
    EXPECT_NE(text.out.find("stage 1"), std::string::npos) << text.out;

    const Result machine = Padsim({"check", broken, "--json"});
    EXPECT_EQ(machine.status, 1);
    const nlohmann::json j = nlohmann::json::parse(machine.out);
    EXPECT_EQ(j["kind"], "launcher");
    EXPECT_EQ(j["errors"], 2);
    // ASSERT, because the lines below index into the array; the same holds for the steps further
    // down.
    ASSERT_EQ(j["findings"].size(), 2u);
    EXPECT_EQ(j["findings"][0]["file"], broken);
    EXPECT_EQ(j["findings"][0]["line"], 7);
    EXPECT_EQ(j["findings"][0]["severity"], "error");
    ASSERT_EQ(j["staging"]["steps"].size(), 1u);
    EXPECT_EQ(j["staging"]["steps"][0]["step"], "stage 1");
    EXPECT_NEAR(j["staging"]["steps"][0]["burnTime"].get<double>(), 232, 1e-9);
}

TEST(CheckCommand, ExitsWithZeroForTheExamples) {
    for (const char* file :
         {"/Config/Multistage/Demo.ini", "/Config/Spacecraft/DemoSat.ini", "/Config/Spacecraft/Capsule.ini",
          "/Config/Spacecraft/Spaceplane.ini", "/Config/Spacecraft/DemoCube.ini"}) {
        const Result r = Padsim({"check", std::string(PADSIM_EXAMPLES_DIR) + file});
        EXPECT_EQ(r.status, 0) << file << "\n" << r.out << r.err;
        // The status is 0 with warnings too, so the count line is what holds the examples to none
        // at all.
        EXPECT_NE(r.out.find("0 errors, 0 warnings"), std::string::npos) << r.out;
    }
}

TEST(CheckCommand, RefusesWhatItCannotCheckWithOneMessage) {
    // A refusal goes to err alone, and out must stay empty.
    const Result missing = Padsim({"check", "/no/such/file.ini"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("padsim check: /no/such/file.ini: cannot be read"), std::string::npos) << missing.err;

    // The file is one of the good examples, so the refusal can only come from the root. The path
    // is joined by the compiler, which needs PADSIM_EXAMPLES_DIR to be a string literal; the loop
    // above builds a std::string because its file is a variable.
    const Result badRoot =
        Padsim({"check", PADSIM_EXAMPLES_DIR "/Config/Multistage/Demo.ini", "--root", "/no/such/folder"});
    EXPECT_EQ(badRoot.status, 1);
    EXPECT_NE(badRoot.err.find("--root /no/such/folder: not a folder"), std::string::npos) << badRoot.err;
}

}  // namespace
}  // namespace padsim
