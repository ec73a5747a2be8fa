/*
 * Checks how a tile takes its biome from a catalogue. The fixture fills the catalogue with entries
 * whose masks and materials differ just enough to tell them apart, then builds one tile with a
 * renderer and a collider on the same object. The tests call SetBiome and read back the biome, the
 * object's layer and the renderer's shared material. A mask such as 1 << 9 has to come out as
 * layer number 9.
 */
#include "LevelTestSupport.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "world/level/BiomesData.h"
#include "world/level/GroundTile.h"

#include <memory>

using engine::GameObject;

namespace {

class GroundTileTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        catalogue = engine::DataAsset::CreateInstance<BiomesData>();
        catalogue->Reset();
        // Every entry starts with layer 8 and grass, so the biomes changed below stand out in the
        // results. The entries point at the fixture's own materials, and the tests compare them by
        // address.
        for (BiomeData& entry : catalogue->biomes) {
            entry.surfaceLayer = 1 << 8;
            entry.surfacePrimaryMaterial = &grass;
        }
        // Indexing by the enum value relies on Reset leaving the entries in enum order.
        catalogue->biomes[static_cast<int>(BiomeType::Ocean)].surfaceLayer = 1 << 9;
        catalogue->biomes[static_cast<int>(BiomeType::Ocean)].surfacePrimaryMaterial = &water;
        catalogue->biomes[static_cast<int>(BiomeType::Default)].surfaceLayer = 1 << 10;
        catalogue->biomes[static_cast<int>(BiomeType::Default)].surfacePrimaryMaterial = &water;
        // Two bits name no single layer, which makes this the entry that SetBiome has to reject.
        catalogue->biomes[static_cast<int>(BiomeType::Lava)].surfaceLayer = (1 << 11) | (1 << 12);

        GameObject* go = GameObject::Create("Tile");
        tile = go->AddComponent<GroundTile>();
        tile->surfaceMeshRenderer = go->AddComponent<engine::MeshRenderer>();
        tile->surfaceMeshCollider = go->AddComponent<engine::MeshCollider>();
        tile->surfaceMeshRenderer->SetSharedMaterial(&grass);
    }

    int Layer() const { return tile->gameObject()->Layer(); }
    engine::Material* Material() const { return tile->surfaceMeshRenderer->SharedMaterial(); }

    BiomesData* catalogue = nullptr;
    GroundTile* tile = nullptr;
    engine::Material grass{"Standard", "Grass"};
    engine::Material water{"Standard", "Water"};
    engine::Material painted{"Standard", "Painted"};
};

TEST_F(GroundTileTest, SetBiomeMovesTheSurfaceLayerAndOptionallyItsMaterial) {
    struct Case {
        BiomeType biome;
        bool visual;
        bool force;
        int layer;
        engine::Material* material;
    };
    // Each case runs on a tile of Meadows on layer 0, painted by hand.
    const Case cases[] = {
        {BiomeType::Ocean, true, false, 9, &water},
        {BiomeType::Ocean, false, false, 9, &painted},    // not visual: the material stays
        {BiomeType::Default, true, false, 10, &painted},  // Default never changes the material
        {BiomeType::Meadows, true, false, 0, &painted},   // the same biome: nothing
        {BiomeType::Meadows, true, true, 8, &grass},      // forced: applied again
    };
    for (const Case& c : cases) {
        // The cases share one tile, so its state is written back directly before each. Otherwise
        // the Meadows cases would start from the Default biome left by the case before them.
        tile->biomeType = BiomeType::Meadows;
        tile->gameObject()->SetLayer(0);
        tile->surfaceMeshRenderer->SetSharedMaterial(&painted);
        tile->SetBiome(c.biome, c.visual, c.force, catalogue);
        EXPECT_EQ(tile->BiomeType(), c.biome);
        EXPECT_EQ(Layer(), c.layer) << static_cast<int>(c.biome);
        EXPECT_EQ(Material(), c.material) << static_cast<int>(c.biome) << (c.force ? " forced" : "");
    }
}

TEST_F(GroundTileTest, ABiomeWithoutEntryOrWithABadMaskChangesNothing) {
    engine::LogCapture log;
    tile->SetBiome(BiomeType::Lava, true, false, catalogue);  // two bits in its mask
    EXPECT_EQ(tile->BiomeType(), BiomeType::Meadows);
    EXPECT_EQ(Layer(), 0);
    EXPECT_FALSE(tile->AppliedBiomeData().has_value());
    EXPECT_TRUE(log.Contains("has not exactly one bit", engine::LogType::Error));

    // The entries after Swamp move down one place, so from here on position and enum value no
    // longer agree.
    catalogue->biomes.erase(catalogue->biomes.begin() + static_cast<int>(BiomeType::Swamp));
    // The Lava call above already made the first lookup on the old catalogue, so only a new object
    // can still report a missing type.
    auto* fresh = engine::DataAsset::CreateInstance<BiomesData>();
    fresh->biomes = catalogue->biomes;
    log.Clear();
    tile->SetBiome(BiomeType::Swamp, true, false, fresh);
    EXPECT_EQ(tile->BiomeType(), BiomeType::Meadows);
    // The catalogue reports the types it lacks once, at its first lookup.
    EXPECT_TRUE(log.Contains("Biome not setup (Swamp)! Make sure to add it in AssetsManager -> Assets -> Biomes",
                             engine::LogType::Error));
    log.Clear();
    tile->SetBiome(BiomeType::Swamp, true, false, fresh);
    EXPECT_FALSE(log.Contains("Biome not setup"));
}

TEST_F(GroundTileTest, TheFirstCatalogueEntryOfATypeWins) {
    BiomeData second = catalogue->biomes[static_cast<int>(BiomeType::Ocean)];
    // The copy is still of type Ocean but asks for layer 20. Were the last entry to win, the tile
    // would land there instead of on 9.
    second.surfaceLayer = 1 << 20;
    catalogue->biomes.push_back(second);
    tile->SetBiome(BiomeType::Ocean, false, false, catalogue);
    EXPECT_EQ(Layer(), 9);
}

}  // namespace
