#pragma once
// Marks the object a pawn's sounds come from.

#include "engine/core/Behaviour.h"

class PawnAudio : public engine::Behaviour {};
