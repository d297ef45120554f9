/*
 * Tests the mesh text parser with two tables, one of texts it must accept and one of texts it must
 * refuse, and then takes a mesh through a real file and back. Each table row runs as a test of its
 * own through a parameterized suite. The accepted rows compare counts, labels and bounds, while
 * the refused rows compare the start of the message and check that the result was left alone. The
 * file test needs an active world with its host folder set before it reads, because it asks for
 * the file in another spelling.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/HostFolder.h"
#include "platform/MeshFile.h"
#include "test_support/ScratchFolder.h"

namespace {

using test_support::ScratchFolder;

// A group expected to have no vertices must also report empty bounds, so its min and max are
// written as zeros.
struct GroupExpectation {
    int vertices;
    int triangles;
    VECTOR3 min, max;
    std::string label = "";
};

struct GoodMesh {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char* name;
    const char* text;
    std::vector<GroupExpectation> groups;
    bool emptyOverall = false;
    // Left out by a row without vertices, since empty bounds have zero corners.
    VECTOR3 overallMin{}, overallMax{};
};

// GoogleTest finds this by argument type and shows the row's name in place of the struct's raw
// bytes.
void PrintTo(const GoodMesh& c, std::ostream* out) { *out << c.name; }

// Compares exactly, with no tolerance: bounds are copies of vertex coordinates, so a difference in
// the last bit is a parsing or writing error.
void ExpectVector(const VECTOR3& actual, const VECTOR3& expected, const std::string& what) {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

class GoodMeshes : public ::testing::TestWithParam<GoodMesh> {};

TEST_P(GoodMeshes, GiveGroupsAndBounds) {
    const GoodMesh& c = GetParam();
    sim::MeshInfo mesh;
    std::string error;
    ASSERT_TRUE(sim::ParseMeshText(c.text, "good.msh", mesh, error)) << error;
    // Stops the test on a mismatch, because the loop below indexes the parsed groups by the
    // expected count.
    ASSERT_EQ(mesh.groups.size(), c.groups.size());
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
        const sim::MeshGroupInfo& group = mesh.groups[g];
        const GroupExpectation& expected = c.groups[g];
        const std::string what = "group " + std::to_string(g);
        EXPECT_EQ(group.vertexCount, expected.vertices) << what;
        EXPECT_EQ(group.triangleCount, expected.triangles) << what;
        EXPECT_EQ(group.label, expected.label) << what;
        EXPECT_EQ(group.bounds.empty, expected.vertices == 0) << what;
        ExpectVector(group.bounds.min, expected.min, what + " min");
        ExpectVector(group.bounds.max, expected.max, what + " max");
    }
    EXPECT_EQ(mesh.bounds.empty, c.emptyOverall);
    ExpectVector(mesh.bounds.min, c.overallMin, "overall min");
    ExpectVector(mesh.bounds.max, c.overallMax, "overall max");
}

// In the CRLF row the first group spans z 5 to 6 and the second is the single point (4, 0, -25),
// so the overall box runs from (-1, -1, -25) to (4, 1, 6). The row also keeps both spaces inside
// its label and accepts text after the GEOM counts. In the empty group row the overall box is the
// point (7, 8, 9); merging the empty group's zeros would pull its min to the origin.
INSTANTIATE_TEST_SUITE_P(
    Mesh, GoodMeshes,
    ::testing::Values(GoodMesh{"OneTriangle",
                               "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 2 -3\n0 1 2\n",
                               {{3, 1, {0, 0, -3}, {1, 2, 0}}},
                               false,
                               {0, 0, -3},
                               {1, 2, 0}},
                      GoodMesh{"PropertiesBlankLinesCrlfAndTrailingLists",
                               "MSHX1\r\nGROUPS 2\r\n\r\nMATERIAL 1\r\nTEXTURE 0\r\nLABEL Tank  top\r\nFLAG 3\r\n"
                               "GEOM 2 0 ; first\r\n-1 -1 5\r\n\r\n1 1 6\r\n"
                               "NONORMAL\r\nZBIAS 1\r\nTEXWRAP UV\r\nGEOM 1 0\r\n+4 0 -2.5e1\r\n"
                               "MATERIALS 1\r\nanything at all\r\n",
                               {{2, 0, {-1, -1, 5}, {1, 1, 6}, "Tank  top"}, {1, 0, {4, 0, -25}, {4, 0, -25}}},
                               false,
                               {-1, -1, -25},
                               {4, 1, 6}},
                      GoodMesh{"NormalsAndTextureCoordinatesIgnored",
                               "MSHX1\nGROUPS 1\nGEOM 2 0\n1 2 3 0 0 1 0.5 0.5\n-1 -2 -3 0 0 -1 0 0\n",
                               {{2, 0, {-1, -2, -3}, {1, 2, 3}}},
                               false,
                               {-1, -2, -3},
                               {1, 2, 3}},
                      GoodMesh{"EmptyGroupLeavesOverallBoundsToOthers",
                               "MSHX1\nGROUPS 2\nGEOM 0 0\nGEOM 1 0\n7 8 9\n",
                               {{0, 0, {}, {}}, {1, 0, {7, 8, 9}, {7, 8, 9}}},
                               false,
                               {7, 8, 9},
                               {7, 8, 9}},
                      GoodMesh{"NoGroups", "MSHX1\nGROUPS 0\n", {}, true}),
    [](const ::testing::TestParamInfo<GoodMesh>& testCase) { return std::string(testCase.param.name); });

struct BadMesh {
    const char* name;
    const char* text;
    const char* error;  // the whole message starts with this
};

void PrintTo(const BadMesh& c, std::ostream* out) { *out << c.name; }

class BadMeshes : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshes, GiveFileLineAndWhatWasExpected) {
    const BadMesh& c = GetParam();
    sim::MeshInfo mesh;
    // One group is put in beforehand, so that a parser which clears or fills the result before it
    // fails is caught by the size check at the end.
    mesh.groups.resize(1);
    std::string error;
    EXPECT_FALSE(sim::ParseMeshText(c.text, "bad.msh", mesh, error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and a row may leave out the end of a message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(mesh.groups.size(), 1u) << "a failed read leaves the result alone";
}

INSTANTIATE_TEST_SUITE_P(
    Mesh, BadMeshes,
    ::testing::Values(
        BadMesh{"Empty", "", "bad.msh:1: expected MSHX1 as the first line, found the end of the file"},
        BadMesh{"WrongMagic", "MSHX2\nGROUPS 0\n", "bad.msh:1: expected MSHX1 as the first line, found \"MSHX2\""},
        BadMesh{"NoGroupsLine", "MSHX1\nGEOM 1 0\n", "bad.msh:2: expected GROUPS <count>"},
        BadMesh{"NegativeGroupCount", "MSHX1\nGROUPS -1\n", "bad.msh:2: expected GROUPS <count>"},
        BadMesh{"GroupCountBeyondInt", "MSHX1\nGROUPS 99999999999\n", "bad.msh:2: expected GROUPS <count>"},
        BadMesh{"FewerGroupsThanDeclared", "MSHX1\nGROUPS 2\nGEOM 0 0\n",
                "bad.msh:4: expected GEOM <vertices> <triangles> (group 2 of 2), found the end of the file"},
        BadMesh{"HugeGroupCountWithoutLines", "MSHX1\nGROUPS 2147483647\nGEOM 0 0\n",
                "bad.msh:4: expected GEOM <vertices> <triangles> (group 2 of 2147483647)"},
        BadMesh{"HugeVertexCountWithoutLines", "MSHX1\nGROUPS 1\nGEOM 2000000000 0\n1 2 3\n",
                "bad.msh:5: expected vertex 2 of 2000000000"},
        BadMesh{"UnknownLineBeforeGeom", "MSHX1\nGROUPS 1\nGEMO 1 0\n",
                "bad.msh:3: expected GEOM <vertices> <triangles> (group 1 of 1), found \"GEMO 1 0\""},
        BadMesh{"GeomWithoutTriangleCount", "MSHX1\nGROUPS 1\nGEOM 3\n", "bad.msh:3: expected GEOM"},
        BadMesh{"VertexWithTwoNumbers", "MSHX1\nGROUPS 1\nGEOM 1 0\n1 2\n",
                "bad.msh:4: expected vertex 1 of 1 as three numbers x y z (group 1 of 1), found \"1 2\""},
        BadMesh{"VertexNotANumber", "MSHX1\nGROUPS 1\nGEOM 1 0\n1 y 3\n", "bad.msh:4: expected vertex 1 of 1"},
        BadMesh{"VertexNotFinite", "MSHX1\nGROUPS 1\nGEOM 1 0\nnan 0 0\n", "bad.msh:4: expected vertex 1 of 1"},
        BadMesh{"TriangleIndexPastVertices", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 3\n",
                "bad.msh:7: expected triangle 1 of 1 as three vertex indices below 3"},
        BadMesh{"TriangleIndexNegative", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 -1 2\n",
                "bad.msh:7: expected triangle 1 of 1"},
        BadMesh{"MissingTriangleLine", "MSHX1\nGROUPS 1\nGEOM 1 1\n0 0 0\n",
                "bad.msh:5: expected triangle 1 of 1 as three vertex indices below 1 (group 1 of 1), found the end"}),
    [](const ::testing::TestParamInfo<BadMesh>& testCase) { return std::string(testCase.param.name); });

TEST(MeshFiles, WrittenMeshReadsBackThroughWindowsPath) {
    ScratchFolder folder;
    // The folder is the host folder, below which a name matches in any case.
    sim::World world;
    // SetHostFolder changes only the world it is given, so that world must also be the active one
    // while the reads below look up their paths.
    const sim::ActiveWorldScope active(world);
    sim::SetHostFolder(world, folder.path().string());
    std::filesystem::create_directories(folder.path() / "Meshes");
    // The second box has no label and corners such as 0.1 and 1e-3 that binary cannot hold
    // exactly, so the writer must print enough digits for the same double to be read back.
    const std::vector<sim::MeshGroupGeometry> groups = {
        sim::BoxGroup("core", {-1.5, -1.5, 0}, {1.5, 1.5, 30.25}),
        sim::BoxGroup("", {-0.1, 2, 1e-3}, {0.1, 3, 2}),
    };
    std::string error;
    ASSERT_TRUE(sim::WriteMeshFile(folder / "Meshes/Stage1.msh", groups, error)) << error;

    sim::MeshInfo mesh;
    // Backslashes and the changed case of both the folder and the file name must still lead to
    // Meshes/Stage1.msh.
    ASSERT_TRUE(sim::ReadMeshFile(folder.path().string() + "\\meshes\\STAGE1.MSH", mesh, error)) << error;
    ASSERT_EQ(mesh.groups.size(), 2u);
    EXPECT_EQ(mesh.groups[0].label, "core");
    EXPECT_EQ(mesh.groups[0].vertexCount, 8);
    EXPECT_EQ(mesh.groups[0].triangleCount, 12);
    ExpectVector(mesh.groups[1].bounds.min, {-0.1, 2, 1e-3}, "second min");
    ExpectVector(mesh.bounds.min, {-1.5, -1.5, 0}, "overall min");
    // The corner draws on both boxes: y = 3 comes from the second, x = 1.5 and z = 30.25 from the
    // first.
    ExpectVector(mesh.bounds.max, {1.5, 3, 30.25}, "overall max");

    EXPECT_FALSE(sim::ReadMeshFile(folder / "Meshes/None.msh", mesh, error));
    // The message repeats the path as passed in and has no line number, since no text was reached.
    EXPECT_EQ(error, folder / "Meshes/None.msh" + ": cannot be opened");
}

}  // namespace
