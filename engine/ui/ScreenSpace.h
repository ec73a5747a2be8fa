#pragma once
// Conversions between world, viewport, screen and canvas positions, and between screen points
// and UI rectangles. A null camera means a screen-space overlay canvas, whose world units are
// screen pixels (looking along +z).

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CameraView.h"

namespace engine {

class RectTransform;

namespace ScreenSpace {

// The pixel size of the screen that overlay canvases fill and touches are measured in: the
// drawing size of engine::Screen (setting it requests that resolution).
Vector2 ScreenSize();
void SetScreenSize(Vector2 size);

Vector3 ViewportToScreenPoint(Vector3 viewport, Vector2 screenSize = ScreenSize());
Vector3 ScreenToViewportPoint(Vector3 screen, Vector2 screenSize = ScreenSize());
Vector3 WorldToViewportPoint(const CameraView& camera, Vector3 world);
// The centre-anchored position on a canvas of `canvasSize` over a viewport point: (0, 0) at the
// centre of the view, (W/2, H/2) at its top right.
Vector2 ViewportToCanvasPosition(Vector2 viewport, Vector2 canvasSize);

// The ray through a screen point: the camera's, or for a null camera the overlay's ray along +z.
Ray ScreenPointToRay(Vector2 screen, const CameraView* camera, Vector2 screenSize = ScreenSize());
// Where the screen point's ray meets the rectangle's plane (behind the origin too for the
// overlay). False when the ray is parallel to it, or for a camera when the plane is behind it.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const CameraView* camera,
                                        Vector3& world);
// The same point in the rectangle's own space (x and y).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const CameraView* camera,
                                        Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const CameraView* camera);

}  // namespace ScreenSpace
}  // namespace engine
