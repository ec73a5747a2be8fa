/*
 * Turns the planet's two decorative contents on each update and answers direction queries from its
 * centre. GetNormal builds on GetDirection, which reads the transform's position at every call, so
 * neither keeps a stale centre.
 */
#include "world/level/Planet.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Transform.h"

constexpr auto Planet::Fields() {
    using engine::Field;
    using P = Planet;
    return engine::FieldList(Field("planetType", &P::planetType), Field("orbitingContent", &P::orbitingContent),
                             Field("rotatingContent", &P::rotatingContent), Field("orbitingTorque", &P::orbitingTorque),
                             Field("rotatingTorque", &P::rotatingTorque), Field("radius", &P::radius),
                             Field("gravity", &P::gravity),
                             Field("groundClippingThresshold", &P::groundClippingThresshold));
}

void Planet::OnUpdate(float deltaTime) {
    // Scaling by the frame time makes the turn independent of frame rate: 90 degrees per second
    // over 0.5 seconds gives 45 degrees. A content that is not set is skipped.
    if (engine::Transform* content = rotatingContent.Get()) content->Rotate(rotatingTorque * deltaTime, engine::Space::World);
    if (engine::Transform* content = orbitingContent.Get()) content->Rotate(orbitingTorque * deltaTime, engine::Space::World);
}

engine::Vector3 Planet::GetDirection(engine::Vector3 toPosition) const { return toPosition - transform()->Position(); }

engine::Vector3 Planet::GetNormal(engine::Vector3 toPosition) const {
    const engine::Vector3 direction = GetDirection(toPosition);
    return direction.SqrMagnitude() > 0 ? direction.Normalized() : engine::Vector3::Zero();
}

QV_TYPE_FIELDS(Planet)
