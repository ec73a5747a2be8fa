/*
 * Enters the creature types and some of their methods in three registries by name: the types
 * themselves, the methods that authored event lists may call, and those that animations may call.
 * The strings are what authored data refers to, so a rename in C++ must leave them as they are.
 * RegisterCreatureTypes has to run before any of these names is looked up.
 */
#include "features/creatures/CreatureTypes.h"

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/assets/TypeRegistration.h"
#include "features/creatures/Kraken.h"
#include "features/creatures/KrakenData.h"
#include "features/creatures/KrakenLeg.h"
#include "features/creatures/KrakenLegUI.h"
#include "features/creatures/RocketLauncher.h"
#include "features/creatures/Shark.h"
#include "features/creatures/SharkFin.h"
#include "presentation/camera/CameraShake.h"
#include "world/level/AuthoredEvent.h"

void RegisterCreatureTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<KrakenData>("KrakenData");
    TypeRegistry::Register<KrakenLegData>("KrakenLegData");
    TypeRegistry::Register<Kraken>("Kraken");
    TypeRegistry::Register<KrakenLeg>("KrakenLeg");
    TypeRegistry::Register<KrakenLegUI>("KrakenLegUI");
    TypeRegistry::Register<Shark>("Shark");
    TypeRegistry::Register<SharkFin>("SharkFin");
    TypeRegistry::Register<RocketLauncher>("RocketLauncher");

    // What event lists in documents may call.
    AuthoredCalls::Register<Kraken>("Activate", &Kraken::Activate);
    // Damage is overloaded, so the cast picks the form without arguments; the bare name would be
    // ambiguous.
    AuthoredCalls::Register<KrakenLeg>("Damage", static_cast<void (KrakenLeg::*)()>(&KrakenLeg::Damage));
    // The three Shark methods are listed here and again for animations below, because the two
    // registries are separate: a method entered in one is not thereby callable through the other.
    AuthoredCalls::Register<Shark>("Attack", &Shark::Attack);
    AuthoredCalls::Register<Shark>("AppearSound", &Shark::AppearSound);
    AuthoredCalls::Register<Shark>("CloseinSound", &Shark::CloseinSound);
    AuthoredCalls::Register<RocketLauncher>("MovePlayer", &RocketLauncher::MovePlayer);

    // The shark's approach animation calls these by name.
    engine::AnimationEventRegistry::Register<Shark>("Attack", &Shark::Attack);
    engine::AnimationEventRegistry::Register<Shark>("AppearSound", &Shark::AppearSound);
    engine::AnimationEventRegistry::Register<Shark>("CloseinSound", &Shark::CloseinSound);
    // A leg's slam shakes the camera through the CameraShake on the leg.
    engine::AnimationEventRegistry::Register<CameraShake>("Shake", &CameraShake::Shake);
}
