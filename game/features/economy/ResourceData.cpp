#include "features/economy/ResourceData.h"

#include "engine/assets/TypeRegistry.h"

void ResourceData::Setup(const std::string& levelKey) {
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
