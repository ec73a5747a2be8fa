#pragma once
// A simulated body. Its colliders are those on its object and on descendants without a
// rigidbody of their own; its centre of mass and inertia come from their shapes (computed again
// when colliders join, leave or change size). Engine gravity is off by default: the game pulls
// bodies toward its planets itself.
//
// Forces and impulses added during a step apply at the next physics step, as velocity changes
// (Force and Acceleration over the fixed delta time, Impulse and VelocityChange at once); the
// velocity read in between does not include them yet. Writing the velocity applies at once and
// wakes a sleeping body. Writing the position or rotation moves the body (and its transform) at
// once. Drag removes velocity * drag * dt / (1 + drag * dt) each step. Kinematic bodies follow
// their transform (or position writes); they push dynamic bodies but forces do not move them.
// Freezing constraints act along the world axes.

#include "engine/core/Component.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyProxy;
}  // namespace detail

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

class Rigidbody final : public Component {
public:
    static constexpr std::string_view SINGLE_INSTANCE = "Rigidbody";  // one per object

    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass; }
    // Values below 1e-7 are clamped to it (logged).
    void SetMass(float value);
    float Drag() const { return drag; }
    void SetDrag(float value);  // negative counts as 0
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);  // negative counts as 0
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    // Becoming dynamic starts from rest.
    void SetIsKinematic(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);

    // Authored fields; the constraints as the integer of their flags.
    static constexpr auto Fields();  // listed in Rigidbody.cpp
    using FieldsInSource = void;

    // Linear velocity of the centre of mass; angular velocity in radians per second.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // Pose of the body's object (not of its centre of mass).
    Vector3 Position() const;
    void SetPosition(Vector3 value);
    Quaternion Rotation() const;
    void SetRotation(Quaternion value);
    // Centre of mass in the object's local space (unscaled frame).
    Vector3 CenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

private:
    friend class detail::PhysicsWorld;

    void HierarchyActiveChanged() override;
    void DisableBeforeDestroy() override;

    std::unique_ptr<detail::BodyProxy> proxy;  // the physics world's state for this body
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = false;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Velocity changes waiting for the next step: applied at once, and per second of the step.
    Vector3 pendingLinear = Vector3::Zero();
    Vector3 pendingLinearPerSecond = Vector3::Zero();
    Vector3 pendingTorque = Vector3::Zero();          // world torque, times dt into an impulse
    Vector3 pendingAngularImpulse = Vector3::Zero();
    Vector3 pendingAngularVelocity = Vector3::Zero();
    Vector3 pendingAngularPerSecond = Vector3::Zero();
    bool hasPending = false;
};

}  // namespace engine
