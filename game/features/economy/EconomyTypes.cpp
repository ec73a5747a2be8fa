/*
 * Fills two registries by name: one lets documents create the economy's component types, the other
 * lets their authored events call chosen methods on them. Nothing here creates or calls anything
 * itself, so it must run before any document that uses these names is loaded.
 */
#include "features/economy/EconomyTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "features/economy/Armor.h"
#include "features/economy/ArmorRefineryUI.h"
#include "features/economy/Construction.h"
#include "features/economy/ConstructionUI.h"
#include "features/economy/Pickup.h"
#include "features/economy/PickupObject.h"
#include "features/economy/PickupUI.h"
#include "features/economy/Refinery.h"
#include "features/economy/RefineryUI.h"
#include "features/economy/Resource.h"
#include "features/economy/ResourceGuide.h"
#include "features/economy/Tool.h"
#include "features/economy/ToolRefineryUI.h"
#include "world/level/AuthoredEvent.h"

// A new component or a new method callable from documents needs its own line here; declaring it in
// its class is not enough.
void RegisterEconomyTypes() {
    using engine::TypeRegistry;
    // The string is the key that documents hold, separate from the C++ name, so renaming a class
    // must leave it alone.
    TypeRegistry::Register<Resource>("Resource");
    TypeRegistry::Register<ResourceGuide>("ResourceGuide");
    TypeRegistry::Register<PickupObject>("PickupObject");
    TypeRegistry::Register<Pickup>("Pickup");
    TypeRegistry::Register<PickupUI>("PickupUI");
    TypeRegistry::Register<Tool>("Tool");
    TypeRegistry::Register<Armor>("Armor");
    TypeRegistry::Register<Refinery>("Refinery");
    TypeRegistry::Register<RefineryUI>("RefineryUI");
    TypeRegistry::Register<ToolRefineryUI>("ToolRefineryUI");
    TypeRegistry::Register<ArmorRefineryUI>("ArmorRefineryUI");
    TypeRegistry::Register<Construction>("Construction");
    TypeRegistry::Register<ConstructionUI>("ConstructionUI");

    AuthoredCalls::Register<Construction>("Unlock", &Construction::Unlock);
    AuthoredCalls::Register<Construction>("TrackChunkCompleted", &Construction::TrackChunkCompleted);
    AuthoredCalls::Register<Construction>("CompleteStage", &Construction::CompleteStage);
    AuthoredCalls::Register<Construction>("CompleteConstruction", &Construction::CompleteConstruction);
    // These buttons are registered on RefineryUI itself; the tool and armor panels get no call
    // entries of their own.
    AuthoredCalls::Register<RefineryUI>("RefineSingleButton", &RefineryUI::RefineSingleButton);
    AuthoredCalls::Register<RefineryUI>("RefineMaxButton", &RefineryUI::RefineMaxButton);
    AuthoredCalls::Register<RefineryUI>("RefineAdButton", &RefineryUI::RefineAdButton);
    AuthoredCalls::Register<PickupUI>("PickupAdButton", &PickupUI::PickupAdButton);
    AuthoredCalls::Register<ResourceGuide>("ActivateDebug", &ResourceGuide::ActivateDebug);
}
