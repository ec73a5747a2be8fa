/*
 * Initialize settles the two limits and caches the transform. OnUpdate then measures the squared
 * distance to the camera, switches the canvas by the far limit and sets the group's alpha through
 * Fade. Initialize has to run first, because OnUpdate dereferences the cached transform without a
 * check.
 */
#include "presentation/ui/WorldUIToggler.h"

#include "core/remote/Remotes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "presentation/camera/CameraManager.h"

constexpr auto WorldUIToggler::Fields() {
    using engine::Field;
    using W = WorldUIToggler;
    return engine::FieldList(Field("canvasGroup", &W::canvasGroup), Field("canvas", &W::canvas),
                             Field("minDistanceOverride", &W::minDistanceOverride),
                             Field("maxDistanceOverride", &W::maxDistanceOverride));
}

float WorldUIToggler::Fade(float squaredDistance, float min, float max) {
    // With limits 2800 and 3900, a squared distance of 3350 gives (3350 - 3900) / (2800 - 3900) =
    // 0.5.
    return engine::Mathf::InverseLerp(max, min, squaredDistance);
}

namespace {
engine::Vector3 CameraPosition() {
    const CameraManager* rig = CameraManager::I();
    return rig ? rig->WorldCameraPosition() : engine::Vector3::Zero();
}
}  // namespace

void WorldUIToggler::Initialize(::Level* level) {
    LevelElementBehaviour::Initialize(level);
    minDistance = minDistanceOverride.Enabled() ? minDistanceOverride.Value() : Remotes::Config().worldUIMinRenderDistance;
    maxDistance = maxDistanceOverride.Enabled() ? maxDistanceOverride.Value() : Remotes::Config().worldUIMaxRenderDistance;
    cachedTransform = transform();
}

void WorldUIToggler::OnUpdate(float) {
    // Both limits must be squared too: 3900 is reached about 62 units from the camera, 2800 about
    // 53.
    const float d = (cachedTransform->Position() - CameraPosition()).SqrMagnitude();
    engine::Canvas* c = canvas.Get();
    if (d < maxDistance) {
        if (c) c->SetEnabled(true);
        if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(Fade(d, minDistance, maxDistance));
    } else if (c) {
        c->SetEnabled(false);
    }
}

QV_TYPE_FIELDS(WorldUIToggler)
