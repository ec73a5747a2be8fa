/*
 * Answers lookups by biome type through an index table built on demand. GetBiome runs Setup while
 * the flag is down, and Setup maps each type to a position in the list. Reset refills the list and
 * lowers the flag, so the next lookup builds the table afresh.
 */
#include "world/level/BiomesData.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"

constexpr auto BiomeData::Fields() {
    using engine::Field;
    return engine::FieldList(Field("type", &BiomeData::type), Field("title", &BiomeData::title),
                             Field("surfaceLayer", &BiomeData::surfaceLayer),
                             Field("surfacePrimaryMaterial", &BiomeData::surfacePrimaryMaterial));
}

constexpr auto BiomesData::Fields() { return engine::FieldList(engine::Field("biomes", &BiomesData::biomes)); }

const BiomeData* BiomesData::GetBiome(BiomeType type) {
    if (!setup) Setup();
    const auto value = static_cast<int>(type);
    if (value < 0 || value >= BIOME_TYPE_COUNT) return nullptr;
    const int slot = biomesHash[static_cast<std::size_t>(value)];
    // The pointer leads into the vector, so callers must not keep it across a change to the list
    // such as Reset.
    return slot < 0 ? nullptr : &biomes[static_cast<std::size_t>(slot)];
}

void BiomesData::Setup() {
    setup = true;
    // Zero is a valid position, so the array's initial zeros cannot stand for "none".
    biomesHash.fill(-1);
    for (std::size_t i = 0; i < biomes.size(); ++i) {
        const auto value = static_cast<int>(biomes[i].type);
        if (value < 0 || value >= BIOME_TYPE_COUNT) continue;
        int& slot = biomesHash[static_cast<std::size_t>(value)];
        // With entries of one type at positions 2 and 7, the slot stays 2.
        if (slot < 0) slot = static_cast<int>(i);
    }
    for (int value = 0; value < BIOME_TYPE_COUNT; ++value)
        if (biomesHash[static_cast<std::size_t>(value)] < 0)
            engine::Debug::LogErrorFormat("Biome not setup ({0})! Make sure to add it in AssetsManager -> Assets -> Biomes",
                                          BiomeTypeName(static_cast<BiomeType>(value)));
}

void BiomesData::Reset() {
    biomes.clear();
    for (int value = 0; value < BIOME_TYPE_COUNT; ++value) {
        BiomeData entry;
        entry.type = static_cast<BiomeType>(value);
        entry.title = std::string(BiomeTypeName(entry.type));
        biomes.push_back(std::move(entry));
    }
    setup = false;
}

QV_TYPE_FIELDS(BiomesData)
