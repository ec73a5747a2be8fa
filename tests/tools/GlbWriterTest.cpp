// The kit's models as glTF binaries: structure, names, flat-shaded vertex-coloured triangles,
// clips of every pawn animator state, and the same bytes for the same model.
#include "GlbCheck.h"

#include "content/GlbWriter.h"
#include "content/Kit.h"
#include "content/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

using namespace content;
using toolstest::CheckGlb;
using toolstest::Glb;

namespace {

// Builds models in memory, turns them into bytes with WriteGlb and passes those through CheckGlb
// before looking at the parsed result. The tests then follow glTF's own index chain, from
// primitive to accessor to buffer view to raw bytes. The outward-face test leaves the writer out
// and works on MeshBuilder's triangles. NodeNames gathers node names into a set, so it shows that
// a name is present but not how often it occurs.
std::set<std::string> NodeNames(const Glb& glb) {
    std::set<std::string> names;
    for (const auto& node : glb.json["nodes"]) names.insert(node["name"].get<std::string>());
    return names;
}

TEST(GlbWriter, AModelReadsBackWithItsHierarchyGeometryAndClips) {
    Model m;
    const int root = m.Add("Crate");
    const int lid = m.Add("Lid", root, {0, 1, 0});
    MeshBuilder(m.nodes[static_cast<std::size_t>(lid)].mesh).Box({0, 0, 0}, {1, 0.2f, 1}, Rgb(255, 0, 0));
    // Two key times need two quaternions, so eight values in x, y, z, w order: the identity at 0
    // and a quarter turn about x at 1.
    m.clips.push_back({"Open", {{lid, ChannelPath::Rotation, {0, 1}, {0, 0, 0, 1, 0.7071f, 0, 0, 0.7071f}}}});
    const std::vector<std::uint8_t> bytes = WriteGlb(m);
    Glb glb;
    // A fatal assertion, because everything below indexes into the JSON that this call fills.
    ASSERT_EQ(CheckGlb(bytes, glb), "");
    const auto& j = glb.json;
    ASSERT_EQ(j["nodes"].size(), 2u);
    EXPECT_EQ(j["nodes"][0]["name"], "Crate");
    EXPECT_EQ(j["nodes"][0]["children"], nlohmann::json::array({1}));
    EXPECT_EQ(j["nodes"][1]["translation"], nlohmann::json::array({0.0, 1.0, 0.0}));
    EXPECT_EQ(j["scenes"][0]["nodes"], nlohmann::json::array({0}));
    EXPECT_FALSE(j["nodes"][0].contains("mesh"));  // a part without geometry has no mesh
    // A box is 12 flat triangles: 36 corners, each face's normal the same on its corners.
    const auto& attributes = j["meshes"][0]["primitives"][0]["attributes"];
    // An attribute holds the index of an accessor, not the data itself.
    const auto& positions = j["accessors"][attributes["POSITION"].get<int>()];
    EXPECT_EQ(positions["count"], 36);
    // Half of the box size 1 x 0.2 x 1 around the origin. The long decimal is 0.1f widened to
    // double, needed because the JSON numbers are compared exactly.
    EXPECT_EQ(positions["min"], nlohmann::json::array({-0.5, -0.10000000149011612, -0.5}));
    // The copy starts at the view's own offset, so the normals have to begin there and lie tightly
    // packed: 36 corners x 3 floats x 4 bytes = 432 bytes.
    const auto& normalView = j["bufferViews"][j["accessors"][attributes["NORMAL"].get<int>()]["bufferView"].get<int>()];
    std::vector<float> normals(36 * 3);
    std::memcpy(normals.data(), glb.bin.data() + normalView["byteOffset"].get<std::size_t>(), normals.size() * 4);
    for (std::size_t t = 0; t < 12; ++t)
        for (std::size_t k = 0; k < 3; ++k) {
            // A triangle takes nine floats, so triangle 1 starts at 9 and its other corners at 12
            // and 15. Equality is exact because a flat face repeats one normal.
            EXPECT_EQ(normals[t * 9 + k], normals[t * 9 + 3 + k]);
            EXPECT_EQ(normals[t * 9 + k], normals[t * 9 + 6 + k]);
        }
    ASSERT_EQ(j["animations"].size(), 1u);
    EXPECT_EQ(j["animations"][0]["name"], "Open");
    EXPECT_EQ(j["animations"][0]["channels"][0]["target"]["path"], "rotation");
    EXPECT_EQ(j["animations"][0]["samplers"][0]["interpolation"], "LINEAR");
    EXPECT_EQ(WriteGlb(m), bytes);
}

TEST(GlbWriter, FacesPointOutward) {
    // Every convex shape of the builder: the normal of each face points away from its centre.
    MeshData mesh;
    MeshBuilder b(mesh);
    Jitter jitter(3);
    // Each shape is placed around the origin, which lets the loop below use the origin as the
    // inside point for all of them. The prisms and the crystal start at y = -1 for that reason.
    b.Box({0, 0, 0}, {1, 2, 3}, Rgb(1, 1, 1), Quaternion::AngleAxis(30, Vector3::Up()));
    b.Prism({0, -1, 0}, 1, 0.5f, 2, 7, Rgb(1, 1, 1));
    b.Prism({0, -1, 0}, 1, 0, 2, 5, Rgb(1, 1, 1));
    b.Rock({0, 0, 0}, {1, 0.7f, 0.9f}, 0.1f, Rgb(1, 1, 1), jitter);
    b.Crystal({0, -1, 0}, 0.5f, 2, 6, Rgb(1, 1, 1));
    // The loop reads i + 1 and i + 2, so it needs whole triangles.
    ASSERT_EQ(mesh.positions.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.positions.size(); i += 3) {
        const Vector3 centroid = (mesh.positions[i] + mesh.positions[i + 1] + mesh.positions[i + 2]) / 3.0f;
        // The winding order gives this normal, not the stored one. Its length is twice the
        // triangle's area, so a triangle without area gives 0 and passes the tolerance below.
        const Vector3 n = Vector3::Cross(mesh.positions[i + 1] - mesh.positions[i], mesh.positions[i + 2] - mesh.positions[i]);
        EXPECT_GE(Vector3::Dot(n, centroid), -1e-4f) << "triangle " << i / 3;
        EXPECT_NEAR(mesh.normals[i].Magnitude(), 1.0f, 1e-4f);
    }
}

TEST(Kit, EveryModelIsSoundAndPawnsCarryTheirPointsAndEveryStateClip) {
    std::set<std::string> addresses;
    for (const KitModel& entry : KitModels()) {
        // The insert reports false for an address already in the set, which catches two kit
        // entries sharing one.
        EXPECT_TRUE(addresses.insert(entry.address).second) << entry.address;
        Glb glb;
        ASSERT_EQ(CheckGlb(WriteGlb(entry.build()), glb), "") << entry.address;
        EXPECT_EQ(glb.json["nodes"][0]["name"], entry.address);
        EXPECT_TRUE(glb.json.contains("meshes")) << entry.address;
        const std::set<std::string> names = NodeNames(glb);
        std::set<std::string> clips;
        // A model without clips may have no "animations" key, so an empty array stands in and the
        // loop runs zero times.
        for (const auto& a : glb.json.value("animations", nlohmann::json::array())) clips.insert(a["name"].get<std::string>());
        if (entry.folder == "pawns") {
            for (const char* point : {"Body", "Head", "ArmLeft", "ArmRight", "LegLeft", "LegRight", "HeadPoint", "LeftHandPoint",
                                      "RightHandPoint", "ChestPoint", "CenterPoint", "BillboardPoint"})
                EXPECT_EQ(names.count(point), 1u) << entry.address << " " << point;
            // Clips::PAWN is the list to satisfy: a name added there makes this fail for each pawn
            // model that lacks the clip.
            for (const char* clip : Clips::PAWN) EXPECT_EQ(clips.count(clip), 1u) << entry.address << " " << clip;
        }
        if (entry.folder == "resources") {
            for (const char* stage : {"Stage0", "Stage1", "Stage2", "Depleted"}) EXPECT_EQ(names.count(stage), 1u) << entry.address;
            EXPECT_EQ(clips.count("Hit"), 1u) << entry.address;
        }
    }
    EXPECT_EQ(addresses.count("KrakenLeg"), 1u);
    EXPECT_EQ(addresses.count("PickupWood"), 1u);
}

}  // namespace
