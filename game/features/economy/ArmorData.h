#pragma once
// The catalogue entry of one armor piece at one level (an authored data asset). `Setup` puts the
// remote stats in force, or the fallback health buff when the remote document has none.

#include "core/assets/AssetReference.h"
#include "engine/core/Object.h"
#include "features/economy/ArmorStatsData.h"
#include "features/economy/ArmorType.h"
#include "features/economy/RefineryType.h"

#include <optional>
#include <string>

class Armor;
class PickupObject;

class ArmorData : public engine::Object {
public:
    // Authored.
    std::string key;
    AssetReference<Armor> prefab;
    AssetReference<PickupObject> pickup;
    ArmorType type = ArmorType::None;
    ::RefineryType refineryType = ::RefineryType::None;
    int level = 0;
    AssetReference<engine::Sprite> sprite;
    std::string spriteAsset;
    float healthBuff = 0;  // fallback

    ArmorData() = default;

    const std::string& Key() const { return key; }
    const AssetReference<Armor>& Prefab() const { return prefab; }
    const AssetReference<PickupObject>& Pickup() const { return pickup; }
    ArmorType Type() const { return type; }
    ::RefineryType RefineryType() const { return refineryType; }
    int Level() const { return level; }
    const AssetReference<engine::Sprite>& Sprite() const { return sprite; }
    const std::string& SpriteAsset() const { return spriteAsset; }

    // The stats in force; null until the first Setup.
    const ArmorStatsData* ArmorStats() const { return armorStats ? &*armorStats : nullptr; }

    void Setup(const ArmorStatsData* remoteArmorStats);

    ArmorStatsData GetFallbackArmorStats() const { return ArmorStatsData(healthBuff); }

private:
    std::optional<ArmorStatsData> armorStats;
};
