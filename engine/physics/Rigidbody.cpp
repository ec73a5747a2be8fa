/*
 * Keeps a body's authored settings and its queued forces, and leaves the simulation itself to the
 * PhysicsWorld singleton, with which it shares the proxy. Setters for mass, gravity, kinematic
 * state and constraints store a changed value and then notify the world. Velocity, centre of mass
 * and sleep state live in the proxy, and the methods here that touch them call Sync first.
 * AddForce and AddTorque only add to the pending fields and raise hasPending, leaving the Bullet
 * body untouched.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

// Each property is bound to its getter and setter, not to the member, so a value written through
// it gets the same clamping and change notices as a call from code.
constexpr auto engine::Rigidbody::Fields() {
    return FieldList(Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass),
                     Property("drag", &Rigidbody::Drag, &Rigidbody::SetDrag),
                     Property("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag),
                     Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity),
                     Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic),
                     Property("constraints", &Rigidbody::Constraints, &Rigidbody::SetConstraints));
}

namespace engine {

using detail::PhysicsWorld;

namespace {
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
}  // namespace

// The proxy must exist before InitBody runs, because the world receives this body and keeps its
// state there.
Rigidbody::Rigidbody() : proxy(std::make_unique<detail::BodyProxy>()) { PhysicsWorld::Get().InitBody(*this); }

Rigidbody::~Rigidbody() { PhysicsWorld::Get().RemoveBody(*this); }

void Rigidbody::HierarchyActiveChanged() { PhysicsWorld::Get().QueueBody(*this); }

// The destructor calls RemoveBody too, so that function must accept a body it has already removed.
void Rigidbody::DisableBeforeDestroy() { PhysicsWorld::Get().RemoveBody(*this); }

void Rigidbody::SetMass(float value) {
    // The negated comparison also catches NaN, which would pass a plain "less than" test. Mass
    // therefore stays above zero, as the divisions in AddForce require.
    if (!(value >= 1e-7f)) {
        Debug::LogWarning("Mass is too small; it is clamped to 1e-7.", this);
        value = 1e-7f;
    }
    if (mass == value) return;
    mass = value;
    PhysicsWorld::Get().BodySettingsChanged(*this);
}

// With drag at 0 or more, the divisor 1 + drag * dt of the step's drag formula cannot fall below
// 1.
void Rigidbody::SetDrag(float value) { drag = std::max(value, 0.0f); }

void Rigidbody::SetAngularDrag(float value) { angularDrag = std::max(value, 0.0f); }

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    if (constraints == value) return;
    constraints = value;
    PhysicsWorld::Get().BodySettingsChanged(*this);
}

Vector3 Rigidbody::Velocity() const {
    PhysicsWorld::Get().Sync();
    return FromBt(proxy->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 value) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    proxy->body->setLinearVelocity(Bt(value));
    // Bullet's velocity setter does not wake a sleeping body, so without this the new velocity
    // would have no effect until something else woke it.
    w.WakeBody(*this);
}

Vector3 Rigidbody::AngularVelocity() const {
    PhysicsWorld::Get().Sync();
    return FromBt(proxy->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    proxy->body->setAngularVelocity(Bt(value));
    w.WakeBody(*this);
}

Vector3 Rigidbody::Position() const { return PhysicsWorld::Get().BodyPosition(*this); }

// The null pointer marks the half of the pose that is not being written; SetRotation does the
// reverse.
void Rigidbody::SetPosition(Vector3 value) { PhysicsWorld::Get().SetBodyPose(*this, &value, nullptr); }

Quaternion Rigidbody::Rotation() const { return PhysicsWorld::Get().BodyRotation(*this); }

void Rigidbody::SetRotation(Quaternion value) { PhysicsWorld::Get().SetBodyPose(*this, nullptr, &value); }

Vector3 Rigidbody::CenterOfMass() const {
    PhysicsWorld::Get().Sync();
    return proxy->com;
}

// Mass is divided out at the time of the call, so a later SetMass does not rescale what is already
// queued. With mass 2, a Force of (10, 0, 0) queues 5 per second, which is 0.1 over a 0.02 second
// step, while an Impulse of the same size queues the full 5.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pendingLinearPerSecond = pendingLinearPerSecond + force / mass; break;
        case ForceMode::Acceleration: pendingLinearPerSecond = pendingLinearPerSecond + force; break;
        case ForceMode::Impulse: pendingLinear = pendingLinear + force / mass; break;
        case ForceMode::VelocityChange: pendingLinear = pendingLinear + force; break;
    }
    hasPending = true;
}

// Force and Impulse are queued undivided, unlike in AddForce, because turning them into angular
// velocity takes the body's inertia, which this class does not hold.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pendingTorque = pendingTorque + torque; break;
        case ForceMode::Acceleration: pendingAngularPerSecond = pendingAngularPerSecond + torque; break;
        case ForceMode::Impulse: pendingAngularImpulse = pendingAngularImpulse + torque; break;
        case ForceMode::VelocityChange: pendingAngularVelocity = pendingAngularVelocity + torque; break;
    }
    hasPending = true;
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld::Get().Sync();
    return proxy->inWorld && !isKinematic && proxy->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    PhysicsWorld::Get().Sync();
    if (!proxy->inWorld || isKinematic) return;
    btRigidBody* rb = proxy->body.get();
    // Velocities are zeroed so that the body does not resume its old motion when it wakes. Forces
    // already pending stay queued.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    w.WakeBody(*this);
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Rigidbody)
