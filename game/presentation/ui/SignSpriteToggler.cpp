/*
 * Fades a sign's sprite by its squared distance to the world camera, using limits that Initialize
 * reads from the remote config along with the transform OnUpdate relies on.
 */
#include "presentation/ui/SignSpriteToggler.h"

#include "core/remote/Remotes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/WorldUIToggler.h"

constexpr auto SignSpriteToggler::Fields() {
    return engine::FieldList(engine::Field("spriteRenderer", &SignSpriteToggler::spriteRenderer));
}

namespace {
// Without a camera manager, distances are measured from the world origin.
engine::Vector3 CameraPosition() {
    const CameraManager* rig = CameraManager::I();
    return rig ? rig->WorldCameraPosition() : engine::Vector3::Zero();
}
}  // namespace

void SignSpriteToggler::Initialize(::Level* level) {
    LevelElementBehaviour::Initialize(level);
    maxDistance = Remotes::Config().worldUIMaxRenderDistance;
    minDistance = Remotes::Config().worldUIMinRenderDistance;
    cachedTransform = transform();
}

void SignSpriteToggler::OnUpdate(float) {
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    // Squared to match the limits: a sign 60 units away gives 3600, between the header's defaults
    // of 2800 and 3900.
    const float d = (cachedTransform->Position() - CameraPosition()).SqrMagnitude();
    sprite->color.a = WorldUIToggler::Fade(d, minDistance, maxDistance);
    sprite->SetEnabled(d < maxDistance);
}

QV_TYPE_FIELDS(SignSpriteToggler)
