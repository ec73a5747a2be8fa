#pragma once
// What a pawn needs of the raft it rides: the seat its body and skin sit on, when it was boarded,
// its movement (which takes the rider's move requests) and its mount button.

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class MovementData;

class IPawnMount {
public:
    virtual ~IPawnMount() = default;
    // The seat on the raft's skin.
    virtual engine::Transform* PawnPoint() const = 0;
    // Engine time the raft was boarded.
    virtual float ActivationTime() const = 0;
    virtual const MovementData* CurrentMovementData() const = 0;
    // The raft is steered or still under way (its rider is carried).
    virtual bool Moving() const = 0;
    virtual void MoveInDirection(engine::Vector3 localDirection, float speedMultiplier) = 0;
    virtual void MoveInDirectionRelativeToPoint(engine::Vector3 localDirection, engine::Vector3 point,
                                                float speedMultiplier) = 0;
    // Shows or hides the raft's mount button.
    virtual void ToggleInteractionState(bool enable, bool force) = 0;
};

// Marks a ship's deck: pawns standing on it are carried under its transform.
class IPawnVehicle {
public:
    virtual ~IPawnVehicle() = default;
    virtual engine::Transform* VehicleTransform() const = 0;
    // The vehicle is under way (the pawns on its deck are carried).
    virtual bool Moving() const { return false; }
};
