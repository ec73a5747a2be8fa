#pragma once
// Lets pointers reach 3-D objects: casts the ray of a camera through the pointer's screen
// position into the physics world and reports the object of the nearest collider hit, so that
// its components receive pointer enter, exit, down, up, click and drag events. UI graphics on
// overlay canvases are hit first.
//
// The cast itself is pluggable: the physics layer installs it with SetCastFunction. Without one
// (or without a camera) nothing is hit.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CameraView.h"
#include "engine/ui/RaycastResult.h"

#include <functional>
#include <vector>

namespace engine {

struct PhysicsRaycastHit {
    Ref<GameObject> gameObject;  // the collider's object
    float distance = 0;
    Vector3 point;
};

class PhysicsRaycaster : public Behaviour {
public:
    // Casts `ray` up to `maxDistance` against colliders on the layers of `layerMask`; true with
    // the nearest hit filled in.
    using CastFunction = std::function<bool(const Ray& ray, float maxDistance, int layerMask, PhysicsRaycastHit& hit)>;
    static void SetCastFunction(CastFunction cast);
    static bool HasCastFunction();

    PhysicsRaycaster() = default;

    // The camera whose rays are cast (unset: nothing is hit).
    std::function<CameraView()> eventCamera;
    int eventMask = -1;
    float maxDistance = Mathf::Infinity;

    // The hit under a screen point; false when there is none.
    bool Raycast(Vector2 screenPosition, RaycastResult& result) const;

    // The raycasters running now, in the order they were enabled.
    static const std::vector<PhysicsRaycaster*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
