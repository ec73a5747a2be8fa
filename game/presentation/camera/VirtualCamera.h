#pragma once
// A pose marker for the world camera: where the camera should be, where it should look, which
// field of view and fog range it should have and how it gets there. The world camera never
// follows objects itself; it chases the virtual camera of the current camera state.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "core/assets/AuthoredValueFields.h"
#include "foundation/RangeF.h"

#include <cstdint>

// How the camera enters a camera state.
enum class CameraTransitionType : std::int32_t { Cut = 0, Smooth = 1 };

// How the camera approaches its virtual camera; t = transition speed x the frame's delta.
enum class CameraMoveType : std::int32_t { Lerp = 0, Slerp = 1, MoveTowards = 2, SmoothDamp = 3, Fixed = 4 };

class VirtualCamera : public engine::Behaviour {
public:
    CameraMoveType moveType = CameraMoveType::Lerp;
    float transitionSpeed = 1;
    float fieldOfView = 60;  // degrees
    RangeF fog{50, 65};      // fog start (min) and end (max) distance
    bool applyShake = true;
    engine::Vector3 rotationOffset = engine::Vector3::Zero();  // Euler degrees, after the look rotation
    engine::Ref<engine::Transform> follow;
    engine::Ref<engine::Transform> lookAt;
    engine::Vector3 localOffset = engine::Vector3::Zero();  // in the follow target's space
    engine::Vector3 offset = engine::Vector3::Zero();       // in world space
    bool fixedUpdate = false;  // chase in the fixed step instead of after the frame
    bool lookRotationX = true;
    bool lookRotationY = true;
    bool lookRotationZ = true;

    CameraMoveType MoveType() const { return moveType; }
    float TransitionSpeed() const { return transitionSpeed; }
    float FieldOfView() const { return fieldOfView; }
    const RangeF& Fog() const { return fog; }
    bool ApplyShake() const { return applyShake; }
    engine::Transform* Follow() const { return follow.Get(); }
    void SetFollow(engine::Transform* target) { follow = engine::Ref<engine::Transform>(target); }
    engine::Transform* LookAt() const { return lookAt.Get(); }
    void SetLookAt(engine::Transform* target) { lookAt = engine::Ref<engine::Transform>(target); }
    bool UsingFollow() const { return static_cast<bool>(follow); }
    bool UsingLookAt() const { return static_cast<bool>(lookAt); }
    bool UsesFixedUpdate() const { return fixedUpdate; }
    engine::Event<>& OnDestroyEvent() { return onDestroyEvent; }

    // With a follow target: its position + offset + the world point of localOffset in its space
    // (so the target's position counts twice; level cameras are authored for that sum). Without
    // one: this object's position.
    engine::Vector3 GetTargetPosition() const;
    // Looking at the look-at target (per-axis choice of the look angles or the own ones), then
    // turned by rotationOffset; a target at the target position gives the own rotation as is.
    engine::Quaternion GetTargetRotation() const;

    static constexpr auto Fields();  // listed in VirtualCamera.cpp
    using FieldsInSource = void;

protected:
    void OnDestroy() override;

private:
    engine::Event<> onDestroyEvent;
};
