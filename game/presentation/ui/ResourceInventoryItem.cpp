/*
 * Fills a tile for one resource and keeps its amount current. Setup stores the type, finds the
 * resource's data, picks the background and subscribes to the type's refresh event and the button;
 * later changes of the amount arrive through Refresh. Presses go to the screen, which decides on
 * the selection and calls Select back. The screen also places the tile with SetToPoint after
 * sorting.
 */
#include "presentation/ui/ResourceInventoryItem.h"

#include "core/EventManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/LevelAssetsData.h"
#include "core/save/Save.h"
#include "engine/assets/TypeRegistry.h"
#include "presentation/ui/ResourceInventoryPage.h"
#include "presentation/ui/ResourceInventoryScreen.h"

#include <fmt/format.h>

constexpr auto ResourceInventoryItem::Fields() {
    using engine::Field;
    using I = ResourceInventoryItem;
    return engine::FieldList(Field("rectTransform", &I::rectTransform), Field("resourceImage", &I::resourceImage),
                             Field("amountLabel", &I::amountLabel), Field("defaultBackground", &I::defaultBackground),
                             Field("planetBackground", &I::planetBackground), Field("selectedGraphics", &I::selectedGraphics),
                             Field("button", &I::button));
}

// Read from the save on each call, so sorting and labels see the current amount without a Refresh.
int ResourceInventoryItem::Amount() const { return Save::ItemData().GetResource(resourceType, true)->amount; }

void ResourceInventoryItem::Setup(::ResourceType type, ResourceInventoryScreen* screen, bool onPlanet) {
    resourceType = type;
    inventoryScreen = screen;
    availableOnPlanet = onPlanet;
    // Cleared first, so a tile set up again without a catalogue does not keep the icon of its
    // former type.
    resourceData = nullptr;
    if (AssetManager* assets = AssetManager::I())
        if (::LevelAssetsData* catalogue = assets->LevelAssetsData()) resourceData = catalogue->GetResourceData(type);
    if (engine::Image* image = resourceImage.Get()) image->sprite = resourceData ? resourceData->Sprite() : nullptr;
    if (engine::GameObject* planet = planetBackground.Get()) planet->SetActive(onPlanet);
    if (engine::GameObject* other = defaultBackground.Get()) other->SetActive(!onPlanet);
    engine::Ref<ResourceInventoryItem> self(this);
    // Each subscription has a single member, so another Setup replaces it instead of adding a
    // second one.
    if (engine::Event<>* event = EventManager::Events().RefreshResources()[static_cast<int>(type)].get())
        refresh = event->Subscribe([self] {
            if (self) self->Refresh();
        });
    if (engine::Button* b = button.Get())
        press = b->onClick.Subscribe([self] {
            if (self) self->OnItemPress();
        });
    Refresh();
}

void ResourceInventoryItem::Refresh() {
    if (engine::Text* label = amountLabel.Get()) label->SetText(fmt::format("{0}", Amount()));
}

void ResourceInventoryItem::SetToPoint(ResourceInventoryPoint* point) {
    if (!point) return;
    ResourceInventoryPage* page = point->Page();
    engine::Transform* t = transform();
    // Tile and slot must share a parent, since the slot's anchored position is copied below as it
    // is; the scale is reset to one.
    if (page) t->SetParent(page->RectTransform() ? static_cast<engine::Transform*>(page->RectTransform()) : page->transform(), false);
    t->SetLocalScale(engine::Vector3::One());
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t))
        if (engine::RectTransform* slot = point->RectTransform()) rect->SetAnchoredPosition3D(slot->AnchoredPosition3D());
}

void ResourceInventoryItem::OnItemPress() {
    if (ResourceInventoryScreen* screen = inventoryScreen.Get()) screen->ResourceItemPressed(this);
}

void ResourceInventoryItem::Select(bool value) {
    selected = value;
    for (const auto& graphic : selectedGraphics)
        if (engine::GameObject* g = graphic.Get()) g->SetActive(value);
}

QV_TYPE_FIELDS(ResourceInventoryItem)
