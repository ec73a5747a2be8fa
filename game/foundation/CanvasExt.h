#pragma once
// Placing UI elements over points of the world.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

namespace CanvasExt {

// The anchored position, on a canvas anchored at its centre, over the world point `target` as
// `camera` sees it. A point behind the camera gives the canvas size times -100 (far outside the
// canvas). With `clampInView` and a `rect`, the position is clamped so that the whole rect stays
// on the canvas. The canvas size is `canvasRect`'s size delta. A null camera or canvas throws
// std::invalid_argument naming the argument.
engine::Vector2 WorldToCanvas(engine::Vector3 target, const engine::Camera* camera,
                              const engine::RectTransform* canvasRect, const engine::RectTransform* rect,
                              bool clampInView);
// The same over a transform's position.
engine::Vector2 WorldToCanvas(const engine::Transform* target, const engine::Camera* camera,
                              const engine::RectTransform* canvasRect, const engine::RectTransform* rect,
                              bool clampInView);

}  // namespace CanvasExt
