#pragma once
// A pawn's death event: raised once per death with the attack that killed it. Its listeners are
// added by code at run time and are all dropped after each death, so whoever needs the next death
// listens again.

#include "engine/core/Event.h"
#include "world/pawns/AttackType.h"

using KelvoEventDeath = engine::Event<AttackType>;
