#include "foundation/FoundationTypes.h"

#include "foundation/AnimatedMovement.h"
#include "foundation/AnimatedRotation.h"

#include "engine/assets/TypeRegistry.h"

void RegisterFoundationTypes() {
    engine::TypeRegistry::Register<AnimatedMovement>("AnimatedMovement");
    engine::TypeRegistry::Register<AnimatedRotation>("AnimatedRotation");
}
