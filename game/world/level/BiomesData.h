#pragma once
// The biome catalogue (a data asset, the asset data's `biomes`): for each biome type the
// collision layer of a tile's surface (a mask with one bit set) and the surface material. The
// table by type is built at the first lookup; the first entry of a type wins, and every type
// without an entry is logged once at that moment.

#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/render/Material.h"
#include "world/level/BiomeType.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct BiomeData {
    BiomeType type = BiomeType::Meadows;
    std::string title;              // the enumeration name
    std::int32_t surfaceLayer = 0;  // collision-layer mask with one bit set
    engine::Ref<engine::Material> surfacePrimaryMaterial;

    static constexpr auto Fields();  // listed in BiomesData.cpp
    using FieldsInSource = void;
};

class BiomesData : public engine::DataAsset {
public:
    std::vector<BiomeData> biomes;

    // The entry for the type; null when the catalogue has none.
    const BiomeData* GetBiome(BiomeType type);
    // Authoring reset: one entry per biome type, typed by value and titled with its name.
    void Reset();

    static constexpr auto Fields();  // listed in BiomesData.cpp
    using FieldsInSource = void;

private:
    void Setup();

    std::array<int, BIOME_TYPE_COUNT> biomesHash{};  // index into biomes, -1 for none
    bool setup = false;
};
