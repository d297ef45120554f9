#include "MeshLibrary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "test_support/ScratchFolder.h"

namespace sim {
namespace {

// A name the host folder has no file for is one warning that names the
// file looked for below the host folder, as the user's file wrote it but
// with slashes; a name that has the ending, in any case, keeps it.
struct MissingCase {
    const char* name;
    const char* asked;
    bool texture;  // else a mesh
    const char* requester;
    const char* warning;
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingFiles : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingFiles, AreOneWarningNamingTheFileLookedFor) {
    const MissingCase& c = GetParam();
    test_support::ScratchFolder folder;
    folder.Write("Meshes/Demo/Other.msh", "");
    folder.Write("Textures/Other.dds", "");
    World world;
    world.hostFolder = folder.path().string();
    if (c.texture) {
        EXPECT_EQ(RegisterTexture(world, c.asked, TextureKind::Exhaust, c.requester), nullptr);
    } else {
        EXPECT_EQ(LoadMesh(world, c.asked, c.requester), nullptr);
    }
    ASSERT_EQ(world.warnings.size(), 1u);
    EXPECT_EQ(world.warnings[0], c.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MissingFiles,
    ::testing::Values(
        MissingCase{"MeshBelowAFolder", "Demo\\Booster_1", false, "Launcher",
                    "Launcher: mesh 'Demo\\Booster_1' not found (Meshes/Demo/Booster_1.msh)"},
        MissingCase{"MeshWithItsEnding", "Pod.MSH", false, "", "mesh 'Pod.MSH' not found (Meshes/Pod.MSH)"},
        MissingCase{"TheEndingAloneIsAName", ".msh", false, "", "mesh '.msh' not found (Meshes/.msh.msh)"},
        MissingCase{"ExhaustTexture", "Fire", true, "Launcher",
                    "Launcher: exhaust texture 'Fire' not found (Textures/Fire.dds)"}),
    [](const ::testing::TestParamInfo<MissingCase>& testCase) { return std::string(testCase.param.name); });

TEST(Textures, AFileFoundInAnyCaseIsRegisteredOnce) {
    test_support::ScratchFolder folder;
    folder.Write("Textures/Smoke.dds", "");
    World world;
    world.hostFolder = folder.path().string();
    const TextureRecord* first = RegisterTexture(world, "smoke", TextureKind::Particle, "");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path, folder.path().string() + "/Textures/Smoke.dds");
    EXPECT_EQ(RegisterTexture(world, "SMOKE", TextureKind::Exhaust, ""), first);
    EXPECT_TRUE(world.warnings.empty());
}

}  // namespace
}  // namespace sim
