// Field code of the start-up types whose sources hold none of their own: the gameplay and
// inventory screens and the joystick (kept out of the registration file, which sees only the
// registration header).
#include "engine/assets/TypeRegistry.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/Joystick.h"
#include "presentation/ui/ResourceInventoryScreen.h"

QV_TYPE_FIELDS(GameplayScreen)
QV_TYPE_FIELDS(Joystick)
QV_TYPE_FIELDS(ResourceInventoryScreen)
