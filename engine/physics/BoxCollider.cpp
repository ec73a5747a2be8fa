/*
 * Holds a box's local centre and size and copies them into a shape description on request. The
 * setters report a geometry change only when the stored value really differs.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/assets/TypeRegistry.h"

#include <cmath>

constexpr auto engine::BoxCollider::Fields() {
    return std::tuple_cat(Collider::Fields(),
                          FieldList(Property("center", &BoxCollider::Center, &BoxCollider::SetCenter),
                                    Property("size", &BoxCollider::Size, &BoxCollider::SetSize)));
}

namespace engine {

void BoxCollider::SetCenter(Vector3 value) {
    if (center == value) return;
    center = value;
    GeometryChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    // Made positive before the comparison, so setting (-1, 2, 3) on a size of (1, 2, 3) changes
    // nothing.
    value = Vector3{std::abs(value.x), std::abs(value.y), std::abs(value.z)};
    if (size == value) return;
    size = value;
    GeometryChanged();
}

void BoxCollider::Describe(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Box;
    out.center = center;
    out.size = size;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::BoxCollider)
