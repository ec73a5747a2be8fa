#pragma once
// A capsule around `Center` (local space) along the local axis `Direction` (0 x, 1 y, 2 z).
// `Height` runs end to end, caps included; below twice the radius it is a sphere. The height is
// scaled by the object's scale along the axis, the radius by the larger of the other two.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    float Radius() const { return radius; }
    // Negative values count as 0.
    void SetRadius(float value);
    float Height() const { return height; }
    // Negative values count as 0.
    void SetHeight(float value);
    int Direction() const { return direction; }
    // 0, 1 or 2; anything else is logged and ignored.
    void SetDirection(int value);

    static constexpr auto Fields();  // listed in CapsuleCollider.cpp
    using FieldsInSource = void;

protected:
    void Describe(detail::ShapeDesc& out) const override;

private:
    Vector3 center = Vector3::Zero();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
