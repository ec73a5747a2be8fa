#pragma once
// The catalogue entry of one resource kind (an authored data asset): its key, kind, harvesting
// tool, icon and fallback tuning, and its tuning per level, filled from the remote resources
// document by the level catalogue. `Setup` picks the tuning of the level being loaded.

#include "core/assets/AuthoredValueFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/render/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/economy/ResourceLevelData.h"
#include "features/economy/ResourceType.h"
#include "features/economy/ToolType.h"
#include "foundation/RangeF.h"

#include <optional>
#include <string>
#include <unordered_map>

class ResourceData : public engine::DataAsset {
public:
    using LevelTable = std::unordered_map<std::string, ResourceLevelData>;

    // Authored.
    std::string key;
    engine::Ref<engine::GameObject> pickup;  // template of the pickup object that flies to the player
    ResourceType type = ResourceType::None;
    ::ToolType toolType = ::ToolType::None;
    int requiredToolLevel = 0;        // fallback of ResourceLevelData::t
    RangeF health{6, 6};              // fallback hit points of a node
    RangeF regenerationRate{10, 10};  // fallback regrowth delay, seconds
    RangeF resourcesPerDamage{1, 1};  // fallback yield factor
    bool showInInventory = true;
    engine::Ref<engine::Sprite> sprite;
    std::string spriteAsset;  // base name of the icon's text sprite sheet ("<name>Overlay")

    ResourceData() = default;

    const std::string& Key() const { return key; }
    engine::GameObject* Pickup() const { return pickup.Get(); }
    ResourceType Type() const { return type; }
    ::ToolType ToolType() const { return toolType; }
    engine::Sprite* Sprite() const { return sprite.Get(); }
    const std::string& SpriteAsset() const { return spriteAsset; }
    bool ShowInInventory() const { return showInInventory; }

    // The tuning per level, keyed by level key (filled by the level catalogue).
    LevelTable& LevelData() { return levelData; }
    const LevelTable& LevelData() const { return levelData; }
    void SetLevelData(LevelTable table) { levelData = std::move(table); }

    // The tuning in force for the loaded level; null until the first Setup.
    const ResourceLevelData* CurrentLevelData() const { return currentLevelData ? &*currentLevelData : nullptr; }

    // The level's entry of the table, else a fresh record of the asset's own values. An entry of
    // another level is never used.
    void Setup(const std::string& levelKey);

    // A new record from the asset's fallback fields, with an empty level key.
    ResourceLevelData GetFallbackLevelData() const;

    static constexpr auto Fields();  // listed in ResourceData.cpp
    using FieldsInSource = void;

private:
    LevelTable levelData;
    std::optional<ResourceLevelData> currentLevelData;
};
