#pragma once
// The movement tuning of one movement type of one pawn or raft kind (an authored data asset).

#include "core/assets/AuthoredValueFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "foundation/Orientation.h"

class MovementData : public engine::DataAsset {
public:
    float acceleration = 1000;   // size of a move request per unit of input
    float maxVelocity = 15;      // limit of the horizontal speed
    float damping = 5;           // per-second fraction of the local velocity removed each fixed step
    float alignmentSpeed = 50;   // turn toward the planet's up, times the fixed step
    float groundCheckLength = 0.2f;  // ground cast length beyond half the capsule height
    float groundCheckRadius = 0.1f;  // added to the capsule radius for the ground cast
    float followSpeed = 0;       // how fast the skin follows the body
    float turnSpeed = 0;         // how fast the skin turns
    Orientation skinOffsetOrientation;
    float bodyColliderHeight = 2;
    engine::Vector3 bodyColliderCenter{0, 1, 0};
    Orientation cameraOrientationUp;
    Orientation cameraOrientationDown;
    float cameraOffsetSpeed = 2;
    float fogDistanceMultiplier = 1;

    float Acceleration() const { return acceleration; }
    float MaxVelocity() const { return maxVelocity; }
    float Damping() const { return damping; }
    float AlignmentSpeed() const { return alignmentSpeed; }
    float GroundCheckLength() const { return groundCheckLength; }
    float GroundCheckRadius() const { return groundCheckRadius; }
    float FollowSpeed() const { return followSpeed; }
    float TurnSpeed() const { return turnSpeed; }
    const Orientation& SkinOffsetOrientation() const { return skinOffsetOrientation; }
    float BodyColliderHeight() const { return bodyColliderHeight; }
    engine::Vector3 BodyColliderCenter() const { return bodyColliderCenter; }
    const Orientation& CameraOrientationUp() const { return cameraOrientationUp; }
    const Orientation& CameraOrientationDown() const { return cameraOrientationDown; }
    float CameraOffsetSpeed() const { return cameraOffsetSpeed; }
    float FogDistanceMultiplier() const { return fogDistanceMultiplier; }

    static constexpr auto Fields();  // listed in MovementData.cpp
    using FieldsInSource = void;
};
