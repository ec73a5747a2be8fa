#pragma once
// The catalogue entry of one armor piece at one level (an authored data asset). `Setup` puts the
// remote stats in force, or the fallback health buff when the remote document has none.

#include "engine/assets/DataAsset.h"
#include "engine/render/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/economy/ArmorStatsData.h"
#include "features/economy/ArmorType.h"
#include "features/economy/RefineryType.h"

#include <optional>
#include <string>

class ArmorData : public engine::DataAsset {
public:
    // Authored.
    std::string key;
    engine::Ref<engine::GameObject> prefab;  // template of the worn armor
    engine::Ref<engine::GameObject> pickup;  // template of the pickup object of this armor as loot
    ArmorType type = ArmorType::None;
    ::RefineryType refineryType = ::RefineryType::None;
    int level = 0;
    engine::Ref<engine::Sprite> sprite;
    std::string spriteAsset;
    float healthBuff = 0;  // fallback

    ArmorData() = default;

    const std::string& Key() const { return key; }
    engine::GameObject* Prefab() const { return prefab.Get(); }
    engine::GameObject* Pickup() const { return pickup.Get(); }
    ArmorType Type() const { return type; }
    ::RefineryType RefineryType() const { return refineryType; }
    int Level() const { return level; }
    engine::Sprite* Sprite() const { return sprite.Get(); }
    const std::string& SpriteAsset() const { return spriteAsset; }

    // The stats in force; null until the first Setup.
    const ArmorStatsData* ArmorStats() const { return armorStats ? &*armorStats : nullptr; }

    void Setup(const ArmorStatsData* remoteArmorStats);

    ArmorStatsData GetFallbackArmorStats() const { return ArmorStatsData(healthBuff); }

    static constexpr auto Fields();  // listed in ArmorData.cpp
    using FieldsInSource = void;

private:
    std::optional<ArmorStatsData> armorStats;
};
