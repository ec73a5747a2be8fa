#pragma once
// A sphere around `Center` (local space). Its radius is scaled by the largest axis of the
// object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    float Radius() const { return radius; }
    // Negative values count as 0.
    void SetRadius(float value);

    static constexpr auto Fields();  // listed in SphereCollider.cpp
    using FieldsInSource = void;

protected:
    void Describe(detail::ShapeDesc& out) const override;

private:
    Vector3 center = Vector3::Zero();
    float radius = 0.5f;
};

}  // namespace engine
