/*
 * Gathers the registration functions of the engine and of each game subsystem into one call, so
 * that start-up code needs to know only this one.
 */
#include "GameTypes.h"

#include "core/BootTypes.h"
#include "core/assets/GameDataTypes.h"
#include "engine/assets/EngineTypes.h"
#include "features/creatures/CreatureTypes.h"
#include "features/economy/EconomyTypes.h"
#include "features/vehicles/VehicleTypes.h"
#include "foundation/FoundationTypes.h"
#include "presentation/audio/SoundTypes.h"
#include "presentation/camera/CameraTypes.h"
#include "presentation/ui/HudTypes.h"
#include "world/level/WorldTypes.h"
#include "world/pawns/PawnTypes.h"

// Engine types go in first, followed by foundation and game data types, then the world and the
// features, with presentation last.
void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterGameDataTypes();
    RegisterWorldTypes();
    RegisterPawnTypes();
    RegisterEconomyTypes();
    RegisterVehicleTypes();
    RegisterCreatureTypes();
    RegisterBootTypes();
    RegisterCameraTypes();
    RegisterSoundTypes();
    RegisterHudTypes();
}
