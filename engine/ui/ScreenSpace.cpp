/*
 * Converts between pixels, viewport fractions, canvas positions and points on a UI rectangle. The
 * rectangle queries build on one another: the containment test asks for the local point, which
 * asks for the world point, which casts a ray at the rectangle's plane. A null camera means that
 * pixels are used directly as world x and y.
 */
#include "engine/ui/ScreenSpace.h"

#include "engine/render/Screen.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ScreenSpace {

Vector2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
void SetScreenSize(Vector2 size) {
    // Fractions are cut off, and the full-screen state is kept.
    Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), Screen::FullScreen());
}

Vector3 ViewportToScreenPoint(Vector3 viewport, Vector2 screenSize) {
    return {viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.z};
}

Vector3 ScreenToViewportPoint(Vector3 screen, Vector2 screenSize) {
    // A zero dimension yields 0 instead of a division by zero.
    return {screenSize.x != 0 ? screen.x / screenSize.x : 0.0f, screenSize.y != 0 ? screen.y / screenSize.y : 0.0f,
            screen.z};
}

Vector3 WorldToViewportPoint(const CameraView& camera, Vector3 world) { return camera.WorldToViewportPoint(world); }

Vector2 ViewportToCanvasPosition(Vector2 viewport, Vector2 canvasSize) {
    // The result is measured from the canvas centre: viewport 0.75 on a width of 800 gives 600 -
    // 400 = 200.
    return {viewport.x * canvasSize.x - canvasSize.x * 0.5f, viewport.y * canvasSize.y - canvasSize.y * 0.5f};
}

Ray ScreenPointToRay(Vector2 screen, const CameraView* camera, Vector2 screenSize) {
    if (camera) return camera->ScreenPointToRay(screen, screenSize);
    return Ray(Vector3{screen.x, screen.y, -100.0f}, Vector3::Forward());
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const CameraView* camera,
                                        Vector3& world) {
    const Ray ray = ScreenPointToRay(screen, camera);
    const Vector3 normal = rect.Rotation() * Vector3::Back();
    const float denominator = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denominator) < 1e-6f) return false;  // edge on
    // Example: an unrotated rectangle at z 0 without a camera has normal z -1 and denominator -1,
    // so t = -100 / -1 = 100, and the point lies at z 0.
    const float t = Vector3::Dot(rect.Position() - ray.origin, normal) / denominator;
    // Behind a camera is a miss. Without one the ray's start at z -100 is no limit, so rectangles
    // further back are still found.
    if (camera && t < 0) return false;
    world = ray.GetPoint(t);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const CameraView* camera,
                                        Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    const Vector3 p = rect.InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const CameraView* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine::ScreenSpace
