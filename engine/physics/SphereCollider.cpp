/*
 * Holds a sphere's centre and radius, reports a geometry change when a setter alters one, and
 * copies both unscaled into the shape description on request.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/assets/TypeRegistry.h"

#include <algorithm>

constexpr auto engine::SphereCollider::Fields() {
    return std::tuple_cat(Collider::Fields(),
                          FieldList(Property("center", &SphereCollider::Center, &SphereCollider::SetCenter),
                                    Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius)));
}

namespace engine {

void SphereCollider::SetCenter(Vector3 value) {
    if (center == value) return;
    center = value;
    GeometryChanged();
}

void SphereCollider::SetRadius(float value) {
    // Clamping comes before the comparison, so writing -1 to a sphere of radius 0 counts as no
    // change.
    value = std::max(value, 0.0f);
    if (radius == value) return;
    radius = value;
    GeometryChanged();
}

void SphereCollider::Describe(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Sphere;
    out.center = center;
    out.radius = radius;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::SphereCollider)
