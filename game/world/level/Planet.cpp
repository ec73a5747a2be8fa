#include "world/level/Planet.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Transform.h"

void Planet::OnUpdate(float deltaTime) {
    if (engine::Transform* content = rotatingContent.Get()) content->Rotate(rotatingTorque * deltaTime, engine::Space::World);
    if (engine::Transform* content = orbitingContent.Get()) content->Rotate(orbitingTorque * deltaTime, engine::Space::World);
}

engine::Vector3 Planet::GetDirection(engine::Vector3 toPosition) const { return toPosition - transform()->Position(); }

engine::Vector3 Planet::GetNormal(engine::Vector3 toPosition) const {
    const engine::Vector3 direction = GetDirection(toPosition);
    return direction.SqrMagnitude() > 0 ? direction.Normalized() : engine::Vector3::Zero();
}

QV_TYPE_FIELDS(Planet)
