#pragma once
// The player pawn as the level sees it: the level instantiates the asset data's player template
// and hands the component that implements this its record, and every frame it reads the player's
// movement to place the gameplay camera. The player pawn implements it over its pawn:
//     void SetData(PawnData* data) override { Pawn::SetData(data); }

#include "engine/math/Vector3.h"

class MovementData;
class PawnData;

class ILevelPlayer {
public:
    virtual ~ILevelPlayer() = default;

    virtual void SetData(PawnData* data) = 0;

    // The movement data the camera follows: the ridden raft's while mounted, else the player's
    // own; none while the player has no movement data yet.
    virtual const MovementData* CameraMovementData() const { return nullptr; }
    // The player's own movement input (x right, z forward), also while mounted.
    virtual engine::Vector3 InputDirection() const { return engine::Vector3::Zero(); }
    // The player's own move velocity; zero while it stands.
    virtual engine::Vector3 MoveVelocity() const { return engine::Vector3::Zero(); }
    // Carried along while standing: on a raft that is steered or under way, or on a sailing ship.
    virtual bool Carried() const { return false; }
};
