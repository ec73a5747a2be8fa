#include "GameTypes.h"

#include "core/BootTypes.h"
#include "core/assets/GameDataTypes.h"
#include "engine/assets/EngineTypes.h"
#include "features/creatures/CreatureTypes.h"
#include "features/vehicles/VehicleTypes.h"
#include "foundation/FoundationTypes.h"
#include "world/level/WorldTypes.h"
#include "world/pawns/PawnTypes.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterGameDataTypes();
    RegisterWorldTypes();
    RegisterPawnTypes();
    RegisterVehicleTypes();
    RegisterCreatureTypes();
    RegisterBootTypes();
}
