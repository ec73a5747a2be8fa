/*
 * Runs one of three modes each frame: a turn to a new target, a swing over the sphere, or orbiting
 * by input. Requests only store start and goal values and raise a flag; Update then advances that
 * mode until it clears its own flag. A target turn goes first, so a pending swing waits for it,
 * and input counts only while neither flag is set.
 */
#include "hexsphere/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

#include <algorithm>

using engine::Quaternion;
using engine::Vector3;

void CameraController::Start() {
    if (target) transform()->LookAt(target.Get(), transform()->Up());
    // Counts the starting target as reached, so asking for it again starts no turn.
    prevTarget = target;
}

void CameraController::setTarget(engine::Transform* newTarget) {
    target = newTarget;
    moveToNewTarget();
}

void CameraController::moveToNewTarget() {
    if (target.Get() == prevTarget.Get() || !target) return;
    engine::Transform* self = transform();
    targetRot = Quaternion::LookRotation(target->Position() - self->Position(), self->Up());
    prevRot = self->Rotation();
    t = 0;
    changingTarget = true;
}

void CameraController::moveToPointOnSphere(Vector3 pos) {
    targetAngle = Vector3::Angle(transform()->Position(), pos);
    prevRot = transform()->Rotation();
    targetPos = pos;
    movingToPoint = true;
}

void CameraController::Update() {
    const float dt = engine::Time::DeltaTime();
    if (changingTarget)
        ChangeTarget(dt);
    else if (movingToPoint)
        MoveToPoint(dt);
    else
        Orbit();
}

void CameraController::ClampZoom(engine::Camera& camera) const {
    camera.fieldOfView = std::clamp(camera.fieldOfView, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    camera.orthographicSize = std::max(camera.orthographicSize, MIN_ORTHOGRAPHIC_SIZE);
}

void CameraController::ChangeTarget(float dt) {
    engine::Transform* self = transform();
    engine::Camera* camera = GetComponent<engine::Camera>();
    t += dt * transitionSpeed;
    self->SetRotation(Quaternion::Slerp(prevRot, targetRot, t));
    // The steps of t add up to about 1 over a turn, so k adds up to about 3 at any
    // transitionSpeed.
    const float k = dt * transitionSpeed * 3;
    if (camera) {
        if (target && target->Position() == Vector3::Zero()) {
            camera->fieldOfView += k;
            camera->orthographicSize += k;
            // Keeps the direction from the origin and resets the distance: (0,0,30) becomes
            // (0,0,15).
            self->SetPosition(self->Position().Normalized() * ORIGIN_VIEW_DISTANCE);
        } else {
            camera->fieldOfView -= k;
            camera->orthographicSize -= k;
        }
        // std::clamp needs its upper bound no lower than the lower one, so a maxZoomOut of 1 is
        // raised to 1.5.
        camera->orthographicSize = std::clamp(camera->orthographicSize, MIN_ORTHOGRAPHIC_SIZE,
                                              std::max(maxZoomOut, MIN_ORTHOGRAPHIC_SIZE));
        ClampZoom(*camera);
    }
    if (t >= 1) {
        changingTarget = false;
        prevTarget = target;
    }
}

void CameraController::MoveToPoint(float dt) {
    engine::Transform* self = transform();
    // In degrees: at transitionSpeed 1 a swing covers 25 per second, so an angle of 50 takes about
    // 2 seconds. targetAngle counts down by the same step that turns the position, which is how
    // the end is detected.
    const float step = dt * transitionSpeed * 25;
    targetAngle -= step;
    const Vector3 position = self->Position();
    // The goal is scaled to the current distance, so the camera moves along an arc and keeps its
    // height above the sphere.
    const Vector3 turned = Vector3::RotateTowards(position, targetPos.Normalized() * position.Magnitude(),
                                                  step * engine::Mathf::Deg2Rad, 0);
    self->SetPosition(turned);
    self->LookAt(Vector3::Zero(), self->Up());
    if (targetAngle <= 0) movingToPoint = false;
}

void CameraController::Orbit() {
    engine::Transform* self = transform();
    engine::Camera* camera = GetComponent<engine::Camera>();
    const float scroll = engine::Input::GetAxis("Mouse ScrollWheel");
    if (camera && scroll < 0) {
        camera->fieldOfView += 5;
        camera->orthographicSize += 1;
    } else if (camera && scroll > 0) {
        // Zooming in takes half the step of zooming out: 60 goes to 65 on one scroll back, then to
        // 62.5 on one forward.
        camera->fieldOfView -= 2.5f;
        camera->orthographicSize -= 1;
    }
    if (camera) ClampZoom(*camera);

    const Vector3 pivot = target ? target->Position() : Vector3::Zero();
    const float horizontal = engine::Input::GetAxis("Horizontal");
    const float vertical = engine::Input::GetAxis("Vertical");
    const float across = invertHoriz ? -rotateSpeed : rotateSpeed;
    // Only the sign of the axis counts, so a slight push turns as far as a full one.
    if (horizontal > 0)
        self->RotateAround(pivot, self->Up(), across);
    else if (horizontal < 0)
        self->RotateAround(pivot, self->Up(), -across);
    const float upDown = invertVertical ? rotateSpeed : -rotateSpeed;
    if (vertical > 0)
        self->RotateAround(pivot, self->Right(), upDown);
    else if (vertical < 0)
        self->RotateAround(pivot, self->Right(), -upDown);
}
