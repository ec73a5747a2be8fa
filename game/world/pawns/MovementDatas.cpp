/*
 * Picks the tuning asset for a movement type with a plain switch over the slots.
 */
#include "world/pawns/MovementDatas.h"

MovementData* MovementDatas::Get(MovementType type) const {
    switch (type) {
        case MovementType::Swimming: return water.Get();
        case MovementType::HillClimbing: return hills.Get();
        case MovementType::MountainClimbing: return mountains.Get();
        case MovementType::MountainTopClimbing: return mountainTops.Get();
        case MovementType::CaveExploring: return caves.Get();
        case MovementType::Lava: return lava.Get();
        case MovementType::Swamp: return swamp.Get();
        case MovementType::Dungeon: return dungeon.Get();
        case MovementType::Vehicle: return vehicle.Get();
        case MovementType::Underwater: return underwater.Get();
        // Grounded has no case of its own and lands here, as would a newly added type. An empty
        // slot above does not fall back to ground.
        default: return ground.Get();
    }
}
