#pragma once
// One object under a pointer: a UI graphic or, through a physics raycaster, a 3-D collider's
// object.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CameraView.h"

#include <optional>

namespace engine {

enum class RaycastSource { Graphic = 0, Physics = 1 };

struct RaycastResult {
    Ref<GameObject> gameObject;
    RaycastSource source = RaycastSource::Graphic;
    bool overlay = false;     // on a screen-space overlay canvas (drawn above everything else)
    int sortingOrder = 0;     // of the root canvas (0 for physics hits)
    int canvasRank = 0;       // the root canvas's place in drawing order
    int depth = 0;            // the graphic's place in its canvas's drawing order
    float distance = 0;       // along the pointer's ray (0 for overlay graphics)
    Vector3 worldPosition;
    Vector2 screenPosition;
    std::optional<CameraView> camera;  // the camera the hit was seen through (none for overlays)

    bool IsValid() const { return gameObject.Alive(); }
};

}  // namespace engine
