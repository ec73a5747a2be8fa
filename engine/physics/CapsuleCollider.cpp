/*
 * Holds a capsule's centre, radius, height and axis and copies them into a shape description on
 * request. Each setter first brings its input into range or rejects it, then compares, and only a
 * real difference reaches GeometryChanged.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"

#include <algorithm>

constexpr auto engine::CapsuleCollider::Fields() {
    return std::tuple_cat(Collider::Fields(),
                          FieldList(Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter),
                                    Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius),
                                    Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight),
                                    Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection)));
}

namespace engine {

void CapsuleCollider::SetCenter(Vector3 value) {
    if (center == value) return;
    center = value;
    GeometryChanged();
}

void CapsuleCollider::SetRadius(float value) {
    // Clamped before the comparison, so setting -3 on a radius of 0 counts as no change.
    value = std::max(value, 0.0f);
    if (radius == value) return;
    radius = value;
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float value) {
    value = std::max(value, 0.0f);
    if (height == value) return;
    height = value;
    GeometryChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // An axis has no sensible nearest value, so a bad one leaves the old direction in place
    // instead of being clamped.
    if (value < 0 || value > 2) {
        Debug::LogErrorFormat("Capsule direction {0} is not 0 (x), 1 (y) or 2 (z).", value);
        return;
    }
    if (direction == value) return;
    direction = value;
    GeometryChanged();
}

void CapsuleCollider::Describe(detail::ShapeDesc& out) const {
    // Radius and height go out as stored; a height below twice the radius is not corrected here.
    out.kind = detail::ShapeDesc::Kind::Capsule;
    out.center = center;
    out.radius = radius;
    out.height = height;
    out.direction = direction;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::CapsuleCollider)
