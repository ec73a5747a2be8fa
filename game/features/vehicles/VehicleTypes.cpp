/*
 * Enters the vehicle components and data types in the engine's type registry under text names,
 * then registers the few methods that documents may call by name. The registrations sit in one
 * function, so none of these names is known until RegisterVehicleTypes has run. The cast on
 * SpawnMountable selects the overload without parameters.
 */
#include "features/vehicles/VehicleTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "features/vehicles/Mountable.h"
#include "features/vehicles/MountableData.h"
#include "features/vehicles/MountableMovement.h"
#include "features/vehicles/MountableRefineryUI.h"
#include "features/vehicles/MountableSkin.h"
#include "features/vehicles/MountableSpawner.h"
#include "features/vehicles/MountableUI.h"
#include "features/vehicles/Vehicle.h"
#include "features/vehicles/VehicleTravelData.h"
#include "features/vehicles/VehicleUI.h"
#include "world/level/AuthoredEvent.h"

void RegisterVehicleTypes() {
    using engine::TypeRegistry;
    // The text name is separate from the C++ name: renaming a class leaves its registered name as
    // it was.
    TypeRegistry::Register<MountableData>("MountableData");
    TypeRegistry::Register<Mountable>("Mountable");
    TypeRegistry::Register<MountableMovement>("MountableMovement");
    TypeRegistry::Register<MountableSkin>("MountableSkin");
    TypeRegistry::Register<MountableSpawner>("MountableSpawner");
    TypeRegistry::Register<MountableUI>("MountableUI");
    TypeRegistry::Register<MountableRefineryUI>("MountableRefineryUI");
    TypeRegistry::Register<VehicleTravelData>("VehicleTravelData");
    TypeRegistry::Register<Vehicle>("Vehicle");
    TypeRegistry::Register<VehicleUI>("VehicleUI");

    // What event lists and buttons in documents may call.
    AuthoredCalls::Register<MountableSpawner>("SpawnMountable", static_cast<void (MountableSpawner::*)()>(&MountableSpawner::SpawnMountable));
    // A second route into Mount, beside calls from code.
    AuthoredCalls::Register<MountableUI>("Mount", &MountableUI::Mount);
    AuthoredCalls::Register<VehicleUI>("MoveButton", &VehicleUI::MoveButton);
}
