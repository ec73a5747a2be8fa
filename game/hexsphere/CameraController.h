#pragma once
// The demo's orbit camera: it orbits its target with the keyboard's axes and zooms with the
// mouse wheel, turns smoothly toward a new target (zooming out for a target at the world origin,
// in for any other), or swings around the origin to look down on a point of the sphere.
// Zooming never takes the field of view below 5 degrees or to 180 and beyond, nor the
// orthographic size below 1.5.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class CameraController : public engine::Behaviour {
public:
    static constexpr float MIN_FIELD_OF_VIEW = 5;
    static constexpr float MAX_FIELD_OF_VIEW = 179;
    static constexpr float MIN_ORTHOGRAPHIC_SIZE = 1.5f;
    // Distance from the origin the camera keeps while it turns to a target at the origin.
    static constexpr float ORIGIN_VIEW_DISTANCE = 15;

    engine::Ref<engine::Transform> target;
    // Degrees per frame of orbit.
    float rotateSpeed = 1;
    float transitionSpeed = 1;
    bool invertHoriz = false;
    bool invertVertical = false;
    float maxZoomOut = 5;

    engine::Ref<engine::Transform> prevTarget;
    bool changingTarget = false;
    engine::Quaternion targetRot = engine::Quaternion::Identity();
    engine::Quaternion prevRot = engine::Quaternion::Identity();
    bool movingToPoint = false;
    engine::Vector3 targetPos;
    float t = 0;
    float targetAngle = 0;

    void setTarget(engine::Transform* newTarget);
    void moveToNewTarget();
    // Swings the camera around the world origin until it looks down on `pos`.
    void moveToPointOnSphere(engine::Vector3 pos);

protected:
    void Start() override;
    void Update() override;

private:
    void ChangeTarget(float dt);
    void MoveToPoint(float dt);
    void Orbit();
    // Keeps the field of view and the orthographic size in their ranges.
    void ClampZoom(engine::Camera& camera) const;
};
