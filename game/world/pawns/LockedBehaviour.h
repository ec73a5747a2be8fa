#pragma once
// Does nothing: an NPC held locked by its spawner.

#include "world/pawns/PawnBehaviour.h"

class LockedBehaviour : public PawnBehaviour {
public:
    std::string TypeName() const override { return "LockedBehaviour"; }
};
