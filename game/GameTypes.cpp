#include "GameTypes.h"

#include "core/BootTypes.h"
#include "core/assets/GameDataTypes.h"
#include "engine/assets/EngineTypes.h"
#include "foundation/FoundationTypes.h"
#include "world/level/WorldTypes.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterGameDataTypes();
    RegisterWorldTypes();
    RegisterBootTypes();
}
