/*
 * Runs the type-fields macro for PawnAudio, which adds nothing to Behaviour.
 */
#include "world/pawns/PawnAudio.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(PawnAudio)
