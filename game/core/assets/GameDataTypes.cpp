/*
 * Ties ten concrete data asset classes to the strings by which content documents pick them, so
 * changing a string here means changing the documents that use it.
 */
#include "core/assets/GameDataTypes.h"

#include "core/assets/AssetData.h"
#include "core/assets/LevelAssetsData.h"
#include "core/assets/ProductData.h"
#include "engine/assets/TypeRegistration.h"
#include "features/vehicles/MountableData.h"
#include "features/economy/ArmorData.h"
#include "features/economy/RefineryData.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ToolData.h"
#include "world/level/EnvironmentData.h"
#include "world/pawns/NPCData.h"
#include "world/pawns/PawnData.h"

void RegisterGameDataTypes() {
    // A class and its string are paired by hand, so a new data asset type needs its own line here.
    // PawnData and NPCData have separate lines because LevelAssetsData keeps both in one list and
    // tells them apart by dynamic type.
    engine::TypeRegistry::Register<AssetData>("AssetData");
    engine::TypeRegistry::Register<LevelAssetsData>("LevelAssetsData");
    engine::TypeRegistry::Register<ResourceData>("ResourceData");
    engine::TypeRegistry::Register<ToolData>("ToolData");
    engine::TypeRegistry::Register<ArmorData>("ArmorData");
    engine::TypeRegistry::Register<ProductData>("ProductData");
    engine::TypeRegistry::Register<RefineryData>("RefineryData");
    engine::TypeRegistry::Register<PawnData>("PawnData");
    engine::TypeRegistry::Register<NPCData>("NPCData");
    engine::TypeRegistry::Register<EnvironmentData>("EnvironmentData");
}
