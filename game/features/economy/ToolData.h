#pragma once
// The catalogue entry of one tool at one level (an authored data asset): its key, kind, holding
// hand, model and icon, and fallback stats. `Setup` puts the remote stats in force, or the
// fallback ones when the remote document has none for this tool.

#include "core/assets/AuthoredValueFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/render/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/economy/Hand.h"
#include "features/economy/RefineryType.h"
#include "features/economy/ToolStatsData.h"
#include "features/economy/ToolType.h"
#include "foundation/RangeF.h"

#include <optional>
#include <string>

class ToolData : public engine::DataAsset {
public:
    // Authored.
    std::string key;
    engine::Ref<engine::GameObject> prefab;  // template of the held tool, taken from the object pools
    engine::Ref<engine::GameObject> pickup;  // template of the pickup object of this tool as loot
    ToolType type = ToolType::None;
    ::RefineryType refineryType = ::RefineryType::None;
    ::Hand hand = ::Hand::Right;
    int level = 0;              // shown to players as level + 1
    int actionAnimationId = 1;  // animation number of the use action
    engine::Ref<engine::Sprite> sprite;
    std::string spriteAsset;
    RangeF cooldown{0, 0};  // fallback stats
    RangeF holsterDelay{0.2f, 0.2f};
    RangeF damage{1, 1};
    RangeF knockbackUp{1, 1};
    RangeF knockbackBack{5, 5};
    float healthBuff = 0;

    ToolData() = default;

    const std::string& Key() const { return key; }
    engine::GameObject* Prefab() const { return prefab.Get(); }
    engine::GameObject* Pickup() const { return pickup.Get(); }
    ToolType Type() const { return type; }
    ::RefineryType RefineryType() const { return refineryType; }
    ::Hand Hand() const { return hand; }
    int Level() const { return level; }
    int ActionAnimationId() const { return actionAnimationId; }
    engine::Sprite* Sprite() const { return sprite.Get(); }
    const std::string& SpriteAsset() const { return spriteAsset; }

    // The stats in force; null until the first Setup.
    const ToolStatsData* ToolStats() const { return toolStats ? &*toolStats : nullptr; }

    // The remote stats when given, else the fallback stats.
    void Setup(const ToolStatsData* remoteToolStats);

    ToolStatsData GetFallbackToolStats() const;

    static constexpr auto Fields();  // listed in ToolData.cpp
    using FieldsInSource = void;

private:
    std::optional<ToolStatsData> toolStats;
};
