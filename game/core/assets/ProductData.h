#pragma once
// One thing a refinery or an NPC gives (an authored data asset): a resource, a tool, an armor
// piece or a raft, with the object that carries it and its icon.

#include "core/assets/AssetReference.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>

class ArmorData;
class MountableData;
class PickupObject;
class ResourceData;
class ToolData;

class ProductData : public engine::Object {
public:
    // Authored; at most one of the four data references is expected to be set.
    std::string key;
    AssetReference<PickupObject> pickup;
    engine::Ref<::ResourceData> resourceData;
    engine::Ref<::ToolData> toolData;
    engine::Ref<::ArmorData> armorData;
    engine::Ref<::MountableData> mountableData;
    AssetReference<engine::Sprite> sprite;
    std::string spriteAsset;

    ProductData() = default;

    const std::string& Key() const { return key; }
    const AssetReference<PickupObject>& Pickup() const { return pickup; }
    ::ResourceData* ResourceData() const { return resourceData.Get(); }
    ::ToolData* ToolData() const { return toolData.Get(); }
    ::ArmorData* ArmorData() const { return armorData.Get(); }
    ::MountableData* MountableData() const { return mountableData.Get(); }
    const AssetReference<engine::Sprite>& Sprite() const { return sprite; }
    const std::string& SpriteAsset() const { return spriteAsset; }
};
