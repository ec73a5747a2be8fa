/*
 * Picks one tuning record for the level being loaded, from the per-level table or from the asset's
 * own values, and lists the authored fields for the type registry. The table and the chosen record
 * are runtime state and stay out of that list.
 */
#include "features/economy/ResourceData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto ResourceData::Fields() {
    using engine::Field;
    using R = ResourceData;
    return engine::FieldList(Field("key", &R::key), Field("pickup", &R::pickup), Field("type", &R::type),
                             Field("toolType", &R::toolType), Field("requiredToolLevel", &R::requiredToolLevel),
                             Field("health", &R::health), Field("regenerationRate", &R::regenerationRate),
                             Field("resourcesPerDamage", &R::resourcesPerDamage),
                             Field("showInInventory", &R::showInInventory), Field("sprite", &R::sprite),
                             Field("spriteAsset", &R::spriteAsset));
}

void ResourceData::Setup(const std::string& levelKey) {
    // The choice is stored as a copy, so replacing the table afterwards changes nothing until
    // Setup runs again.
    const auto it = levelData.find(levelKey);
    if (it != levelData.end())
        currentLevelData = it->second;
    else
        currentLevelData = GetFallbackLevelData();
}

ResourceLevelData ResourceData::GetFallbackLevelData() const {
    return ResourceLevelData(requiredToolLevel, health, regenerationRate, resourcesPerDamage);
}

QV_TYPE_FIELDS(ResourceData)
