/*
 * Forwards both lookups to the stored pawn, giving null without one.
 */
#include "world/pawns/PawnComponent.h"

#include "world/pawns/Pawn.h"

Planet* PawnComponent::GetPlanet() const { return pawn ? pawn->GetPlanet() : nullptr; }

PawnData* PawnComponent::GetPawnData() const { return pawn ? pawn->GetPawnData() : nullptr; }
