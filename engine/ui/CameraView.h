#pragma once
// What the UI and the pointer raycasters need of a camera: where it looks from and how it
// projects. Camera space looks along +z with y up (as Matrix4x4::Perspective and Ortho expect).
// This stands in for the rendering layer's camera until it exists; a camera will hand out its
// view in this form.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct CameraView {
    Matrix4x4 worldToCamera = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();

    // A perspective camera at `position` with `rotation`; fov vertical, in degrees.
    static CameraView Perspective(Vector3 position, Quaternion rotation, float fov, float aspect, float zNear,
                                  float zFar);
    // An orthographic camera showing `size` world units above and below its centre.
    static CameraView Orthographic(Vector3 position, Quaternion rotation, float size, float aspect, float zNear,
                                   float zFar);

    Vector3 Position() const;
    Vector3 Forward() const;

    // x and y from 0 to 1 across the view (bottom left 0, 0); z the distance in front of the
    // camera along its forward axis (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // In pixels of a screen of `screenSize`; z as above.
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    // From the near plane through the viewport point.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen, Vector2 screenSize) const;
};

}  // namespace engine
