#pragma once
// A tile of the resource inventory: the resource's icon and the amount owned, on the background
// of this planet's resources or of the others. Pressing it asks the screen to start (or stop)
// the guide to that resource.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ResourceType.h"

#include <vector>

class ResourceInventoryPoint;
class ResourceInventoryScreen;

class ResourceInventoryItem : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> amountLabel;
    engine::Ref<engine::GameObject> defaultBackground;
    engine::Ref<engine::GameObject> planetBackground;
    std::vector<engine::Ref<engine::GameObject>> selectedGraphics;
    engine::Ref<engine::Button> button;  // calls OnItemPress

    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }
    ::ResourceType ResourceType() const { return resourceType; }
    bool Selected() const { return selected; }
    bool AvailableOnPlanet() const { return availableOnPlanet; }
    // The saved amount of the type.
    int Amount() const;

    void Setup(::ResourceType type, ResourceInventoryScreen* screen, bool availableOnPlanet);
    void Refresh();
    void SetToPoint(ResourceInventoryPoint* point);
    void OnItemPress();
    void Select(bool value);

    static constexpr auto Fields();  // listed in ResourceInventoryItem.cpp
    using FieldsInSource = void;

private:
    bool availableOnPlanet = false;
    engine::Ref<::ResourceData> resourceData;
    engine::Ref<ResourceInventoryScreen> inventoryScreen;
    bool selected = false;
    ::ResourceType resourceType = ::ResourceType::None;
    engine::Subscription refresh;
    engine::Subscription press;
};
