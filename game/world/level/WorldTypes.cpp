/*
 * Ties the names used in data to the C++ types and methods of the world. The first block registers
 * components and data assets by name, and the second lists the methods that authored events can
 * call on three of those types. A new type needs its include and its own line here.
 */
#include "world/level/WorldTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/ComingSoonUI.h"
#include "world/level/GenericTrigger.h"
#include "world/level/Gib.h"
#include "world/level/GibGroup.h"
#include "world/level/InteractableComingSoon.h"
#include "world/level/Portal.h"
#include "world/level/BiomesData.h"
#include "world/level/EnvironmentManager.h"
#include "world/level/GroundTile.h"
#include "world/level/Level.h"
#include "world/level/PatternData.h"
#include "world/level/Planet.h"
#include "world/level/Prop.h"
#include "world/level/PropSkinData.h"
#include "world/level/SkyboxData.h"

void RegisterWorldTypes() {
    // The names are plain strings, separate from the class names: renaming a class in code leaves
    // its registered name as it was, and changing a string changes the name the type is registered
    // under.
    engine::TypeRegistry::Register<Level>("Level");
    engine::TypeRegistry::Register<Planet>("Planet");
    engine::TypeRegistry::Register<GroundTile>("GroundTile");
    engine::TypeRegistry::Register<BiomesData>("BiomesData");
    engine::TypeRegistry::Register<Prop>("Prop");
    engine::TypeRegistry::Register<PropSkinData>("PropSkinData");
    engine::TypeRegistry::Register<SkyboxData>("SkyboxData");
    engine::TypeRegistry::Register<PatternData>("PatternData");
    engine::TypeRegistry::Register<EnvironmentManager>("EnvironmentManager");
    engine::TypeRegistry::Register<Portal>("Portal");
    engine::TypeRegistry::Register<GenericTrigger>("GenericTrigger");
    engine::TypeRegistry::Register<InteractableComingSoon>("InteractableComingSoon");
    engine::TypeRegistry::Register<ComingSoonUI>("ComingSoonUI");
    engine::TypeRegistry::Register<Gib>("Gib");
    engine::TypeRegistry::Register<GibGroup>("GibGroup");

    // What event lists in documents may call.
    AuthoredCalls::Register<GibGroup>("Gibify", &GibGroup::Gibify);
    // The cast picks the Teleport that takes no arguments, since the address of an overloaded
    // method is ambiguous without a target type.
    AuthoredCalls::Register<Portal>("Teleport", static_cast<void (Portal::*)()>(&Portal::Teleport));
    AuthoredCalls::Register<ComingSoonUI>("Show", &ComingSoonUI::Show);
    AuthoredCalls::Register<ComingSoonUI>("Hide", &ComingSoonUI::Hide);
}
