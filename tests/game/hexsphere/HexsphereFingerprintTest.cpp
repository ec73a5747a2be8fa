// The planet's geometry pinned bit for bit: vertices, triangles, the order of the tiles, their
// corners and their neighbour lists at every detail level, and the neighbours of a built planet's
// tile objects. Speeding up generation must leave every one of them as it is.

#include "HexsphereFixture.h"

#include "hexsphere/HexsphereLayout.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using engine::Vector3;

// FNV-1a over 32-bit words.
struct Fingerprint {
    std::uint64_t value = 1469598103934665603ull;
    void Add(std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            value ^= (word >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
    void Add(int i) { Add(static_cast<std::uint32_t>(i)); }
    void Add(Vector3 v) {
        Add(std::bit_cast<std::uint32_t>(v.x));
        Add(std::bit_cast<std::uint32_t>(v.y));
        Add(std::bit_cast<std::uint32_t>(v.z));
    }
};

struct Pinned {
    std::uint64_t sphere;  // vertices and triangle list
    std::uint64_t tiles;   // tile vertices in order, their corners and neighbour lists
};

Pinned FingerprintAt(int level) {
    std::vector<Vector3> vectors;
    std::vector<int> indices;
    HexsphereLayout::BuildSphere(vectors, indices, level, 1);
    Fingerprint sphere;
    for (Vector3 v : vectors) sphere.Add(v);
    for (int i : indices) sphere.Add(i);

    const HexsphereLayout layout(vectors, indices);
    Fingerprint tiles;
    const auto neighbours = layout.NeighbourIndices();
    for (std::size_t i = 0; i < layout.Entries().size(); ++i) {
        const auto& entry = layout.Entries()[i];
        tiles.Add(entry.vertex);
        for (const MeshTriangle& t : entry.triangles)
            for (int k = 0; k < 3; ++k) tiles.Add(t.Indices[static_cast<std::size_t>(k)]);
        for (Vector3 c : HexsphereLayout::Corners(entry.triangles)) tiles.Add(c);
        tiles.Add(-1);
        for (int n : neighbours[i]) tiles.Add(n);
        tiles.Add(-2);
    }
    return {sphere.value, tiles.value};
}

TEST(HexsphereFingerprint, GeometryTileOrderAndNeighboursAreUnchangedAtEveryLevel) {
    const Pinned expected[] = {
        {0xd5220145ff632d5bull, 0xc4799f54aed0f5b3ull}, {0x6f19d80ef655f67bull, 0x4e95e19ab8eb03c1ull},
        {0x3caa4a777c2b428full, 0x9e37c70d075d81abull}, {0xee1cac6148f8ac0bull, 0x03cbd8fa81186bdfull},
        {0x92eaf04bd14b9d4bull, 0xba9e885ec917884cull}, {0xb6b07627fbe2f17bull, 0x4f5e64aabae3ab8bull},
    };
    for (int level = 0; level <= 5; ++level) {
        const Pinned got = FingerprintAt(level);
        EXPECT_EQ(got.sphere, expected[level].sphere) << "level " << level;
        EXPECT_EQ(got.tiles, expected[level].tiles) << "level " << level;
    }
}

}  // namespace

namespace hexspheretest {

TEST_F(HexsphereTest, TileObjectsKeepTheirOrderPositionsAndNeighbours) {
    Hexsphere* planet = BuiltPlanet(3, 2);
    Fingerprint print;
    for (const auto& tile : planet->tiles) {
        print.Add(tile->transform()->LocalPosition());
        for (const auto& n : tile->neighborTiles) print.Add(n->getID() - planet->tiles.front()->getID());
        print.Add(-1);
    }
    EXPECT_EQ(print.value, 0x5399aaa33f0590abull);
}

}  // namespace hexspheretest
