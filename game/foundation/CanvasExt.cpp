/*
 * Projects a world point through a camera and converts the result to a canvas position measured
 * from the centre, optionally held inside the edges. The transform overload checks its target,
 * then passes the position to the point overload, which does the work.
 */
#include "foundation/CanvasExt.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>

namespace CanvasExt {

engine::Vector2 WorldToCanvas(engine::Vector3 target, const engine::Camera* camera,
                              const engine::RectTransform* canvasRect, const engine::RectTransform* rect,
                              bool clampInView) {
    if (!camera) throw std::invalid_argument("camera");
    if (!canvasRect) throw std::invalid_argument("canvasRect");
    const engine::Vector3 viewport = camera->WorldToViewportPoint(target);
    const engine::Vector2 canvas = canvasRect->SizeDelta();
    // Returns before the clamp, so a point behind the camera stays far outside even with
    // clampInView.
    if (viewport.z < 0) return canvas * -100.0f;

    // Viewport coordinates run from 0 to 1 across the view: (0.75, 0.5) on an 800 by 600 canvas
    // gives (200, 0).
    engine::Vector2 position{viewport.x * canvas.x - canvas.x / 2, viewport.y * canvas.y - canvas.y / 2};
    if (clampInView && rect) {
        const engine::Vector2 size = rect->rect().Size();
        // Half the rect is kept free at each edge, which assumes a centred pivot: 100 wide on 800
        // allows -350 to 350.
        position.x = engine::Mathf::Clamp(position.x, size.x / 2 - canvas.x / 2, canvas.x / 2 - size.x / 2);
        position.y = engine::Mathf::Clamp(position.y, size.y / 2 - canvas.y / 2, canvas.y / 2 - size.y / 2);
    }
    return position;
}

engine::Vector2 WorldToCanvas(const engine::Transform* target, const engine::Camera* camera,
                              const engine::RectTransform* canvasRect, const engine::RectTransform* rect,
                              bool clampInView) {
    if (!target) throw std::invalid_argument("target");
    return WorldToCanvas(target->Position(), camera, canvasRect, rect, clampInView);
}

}  // namespace CanvasExt
