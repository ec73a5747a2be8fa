/*
 * Finds the 3-D object under a screen point. Raycast asks the camera function for the present
 * view, builds a ray from it and passes it to the one cast function that all raycasters share,
 * while enabling and disabling maintain the list behind Active.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/ui/ScreenSpace.h"

#include <algorithm>

namespace engine {
namespace {

PhysicsRaycaster::CastFunction& Cast() {
    static auto* cast = new PhysicsRaycaster::CastFunction();
    return *cast;
}

std::vector<PhysicsRaycaster*>& Running() {
    // Never freed, so an OnDisable that runs during program exit still finds the list.
    static auto* running = new std::vector<PhysicsRaycaster*>();
    return *running;
}

}  // namespace

// An empty function turns casting off again.
void PhysicsRaycaster::SetCastFunction(CastFunction cast) { Cast() = std::move(cast); }
bool PhysicsRaycaster::HasCastFunction() { return static_cast<bool>(Cast()); }

const std::vector<PhysicsRaycaster*>& PhysicsRaycaster::Active() { return Running(); }

void PhysicsRaycaster::OnEnable() { Running().push_back(this); }

// Keeps the others in order, but changes the list that Active returns by reference, so a loop over
// it must not disable raycasters.
void PhysicsRaycaster::OnDisable() {
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

bool PhysicsRaycaster::Raycast(Vector2 screenPosition, RaycastResult& result) const {
    const CastFunction& cast = Cast();
    if (!cast || !eventCamera) return false;
    const CameraView camera = eventCamera();
    const Ray ray = camera.ScreenPointToRay(screenPosition, ScreenSpace::ScreenSize());
    PhysicsRaycastHit hit;
    if (!cast(ray, maxDistance, eventMask, hit) || !hit.gameObject) return false;
    // Reset only after a hit: a miss leaves the caller's result untouched, and a hit leaves no old
    // values in it.
    result = RaycastResult{};
    result.gameObject = hit.gameObject;
    result.source = RaycastSource::Physics;
    result.distance = hit.distance;
    result.worldPosition = hit.point;
    result.screenPosition = screenPosition;
    result.camera = camera;
    return true;
}

}  // namespace engine
