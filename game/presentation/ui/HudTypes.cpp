/*
 * Enters the HUD, world widget and resource inventory components into the engine's type registry,
 * each under a text name. Nothing happens on load: the entries exist only once RegisterHudTypes
 * has been called.
 */
#include "presentation/ui/HudTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "presentation/ui/ArmorItem.h"
#include "presentation/ui/InfoPopup.h"
#include "presentation/ui/InventoryItemPanel.h"
#include "presentation/ui/PageCarousel.h"
#include "presentation/ui/ResourceCounter.h"
#include "presentation/ui/ResourceCounterPanel.h"
#include "presentation/ui/ResourceInventoryItem.h"
#include "presentation/ui/ResourceInventoryPage.h"
#include "presentation/ui/ResourceInventoryScreen.h"
#include "presentation/ui/SignSpriteToggler.h"
#include "presentation/ui/ToolItem.h"
#include "presentation/ui/WorldUIToggler.h"

void RegisterHudTypes() {
    using engine::TypeRegistry;
    // The text and the template argument are separate, and the compiler does not compare them.
    // Renaming a class therefore leaves its registered name as it was until the string is changed
    // too, and a new component needs its own line here.
    TypeRegistry::Register<ResourceCounter>("ResourceCounter");
    TypeRegistry::Register<ResourceCounterPanel>("ResourceCounterPanel");
    TypeRegistry::Register<InventoryItemPanel>("InventoryItemPanel");
    TypeRegistry::Register<ToolItem>("ToolItem");
    TypeRegistry::Register<ArmorItem>("ArmorItem");
    TypeRegistry::Register<InfoPopup>("InfoPopup");
    TypeRegistry::Register<WorldUIToggler>("WorldUIToggler");
    TypeRegistry::Register<SignSpriteToggler>("SignSpriteToggler");
    TypeRegistry::Register<PageCarousel>("PageCarousel");
    TypeRegistry::Register<ResourceInventoryItem>("ResourceInventoryItem");
    TypeRegistry::Register<ResourceInventoryPage>("ResourceInventoryPage");
    TypeRegistry::Register<ResourceInventoryPoint>("ResourceInventoryPoint");
    TypeRegistry::Register<ResourceInventoryPagePointer>("ResourceInventoryPagePointer");
}
