#pragma once
// A box of `Size` around `Center` (local space), scaled with the object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    Vector3 Size() const { return size; }
    // Negative sizes count by their magnitude.
    void SetSize(Vector3 value);

    static constexpr auto Fields();  // listed in BoxCollider.cpp
    using FieldsInSource = void;

protected:
    void Describe(detail::ShapeDesc& out) const override;

private:
    Vector3 center = Vector3::Zero();
    Vector3 size = Vector3::One();
};

}  // namespace engine
