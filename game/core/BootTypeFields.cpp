// Field code of the gameplay screen's start-up types, kept out of the registration file (which
// sees only the registration header).
#include "engine/assets/TypeRegistry.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/Joystick.h"

QV_TYPE_FIELDS(GameplayScreen)
QV_TYPE_FIELDS(Joystick)
