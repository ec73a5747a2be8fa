#pragma once
// One thing a refinery or an NPC gives (an authored data asset): a resource, a tool, an armor
// piece or a raft, with the object that carries it and its icon.

#include "engine/assets/DataAsset.h"
#include "engine/render/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <string>

class ArmorData;
class MountableData;
class ResourceData;
class ToolData;

class ProductData : public engine::DataAsset {
public:
    // Authored; one of the four data references is expected to be set.
    std::string key;
    engine::Ref<engine::GameObject> pickup;  // template of the pickup object that carries it
    engine::Ref<::ResourceData> resourceData;
    engine::Ref<::ToolData> toolData;
    engine::Ref<::ArmorData> armorData;
    engine::Ref<::MountableData> mountableData;
    engine::Ref<engine::Sprite> sprite;
    std::string spriteAsset;

    ProductData() = default;

    const std::string& Key() const { return key; }
    engine::GameObject* Pickup() const { return pickup.Get(); }
    ::ResourceData* ResourceData() const { return resourceData.Get(); }
    ::ToolData* ToolData() const { return toolData.Get(); }
    ::ArmorData* ArmorData() const { return armorData.Get(); }
    ::MountableData* MountableData() const { return mountableData.Get(); }
    engine::Sprite* Sprite() const { return sprite.Get(); }
    const std::string& SpriteAsset() const { return spriteAsset; }

    static constexpr auto Fields();  // listed in ProductData.cpp
    using FieldsInSource = void;
};
