/*
 * Builds a camera's two matrices and uses them to carry points from the world into the view and
 * rays back out. The factories fill worldToCamera and projection; the other methods work from
 * those two on each call, so a newly assigned matrix takes effect at once. The screen versions
 * only rescale the viewport ones.
 */
#include "engine/ui/CameraView.h"

namespace engine {

CameraView CameraView::Perspective(Vector3 position, Quaternion rotation, float fov, float aspect, float zNear,
                                   float zFar) {
    CameraView view;
    view.worldToCamera = Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
    view.projection = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    return view;
}

CameraView CameraView::Orthographic(Vector3 position, Quaternion rotation, float size, float aspect, float zNear,
                                    float zFar) {
    CameraView view;
    view.worldToCamera = Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
    // With size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
    view.projection = Matrix4x4::Ortho(-size * aspect, size * aspect, -size, size, zNear, zFar);
    return view;
}

Vector3 CameraView::Position() const { return worldToCamera.Inverse().GetPosition(); }

Vector3 CameraView::Forward() const {
    return worldToCamera.Inverse().MultiplyVector(Vector3::Forward()).Normalized();
}

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    const Vector3 cameraPoint = worldToCamera.MultiplyPoint3x4(world);
    const Vector4 clip = projection * Vector4{cameraPoint.x, cameraPoint.y, cameraPoint.z, 1.0f};
    // A w of exactly zero becomes a tiny value, so the divisions below never divide by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cameraPoint.z};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * screenSize.x, v.y * screenSize.y, v.z};
}

Ray CameraView::ViewportPointToRay(Vector2 viewport) const {
    // Undoes projection and view together. Viewport 0 to 1 becomes clip -1 to 1, so 0.5 gives 0.
    const Matrix4x4 clipToWorld = (projection * worldToCamera).Inverse();
    const float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
    const Vector3 nearPoint = clipToWorld.MultiplyPoint({x, y, -1.0f});
    const Vector3 farPoint = clipToWorld.MultiplyPoint({x, y, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray CameraView::ScreenPointToRay(Vector2 screen, Vector2 screenSize) const {
    // A screen without width or height gives 0 on that axis.
    const Vector2 viewport{screenSize.x != 0 ? screen.x / screenSize.x : 0.0f,
                           screenSize.y != 0 ? screen.y / screenSize.y : 0.0f};
    return ViewportPointToRay(viewport);
}

}  // namespace engine
