/*
 * Moves a loose item with two independent coroutines: one integrates a damped flight under the
 * planet's gravity, the other blends the transform towards a target. Starting either replaces a
 * running one of the same kind, whose callback is then dropped. Both write the position, so a user
 * that wants a throw followed by a homing move starts Animate from the callback of Throw. The
 * planet has to be set through Initialize first, or a throw has no gravity.
 */
#include "features/economy/PickupObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/Curves.h"
#include "world/level/Planet.h"

#include <algorithm>

void PickupObject::Initialize(::Planet* owner) { planet = engine::Ref<::Planet>(owner); }

void PickupObject::Initialize(::Planet* owner, engine::Vector3 spawnPosition, engine::Quaternion spawnRotation, engine::Vector3 spawnScale,
                              engine::Transform* parent, float randomPositionRadius) {
    planet = engine::Ref<::Planet>(owner);
    if (randomPositionRadius > 0) spawnPosition = spawnPosition + engine::Random::InsideUnitSphere() * randomPositionRadius;
    transform()->SetPositionAndRotation(spawnPosition, spawnRotation);
    transform()->SetLocalScale(spawnScale);
    if (parent) transform()->SetParent(parent, true);
}

engine::Coroutine PickupObject::Throw(engine::Vector3 force, engine::Vector3 torque, float damping, float gravity, float duration,
                                      Action callback) {
    if (throwRoutine) StopCoroutine(throwRoutine);
    // Cleared before the activity check, so the early return leaves Throwing false.
    throwing = false;
    if (!gameObject()->ActiveInHierarchy()) return {};
    // A caller passing 0, 0, 0.6 gets damping 0.8 and gravity 26 from the initial field values,
    // but keeps its own 0.6 seconds.
    if (damping == 0) damping = defaultDamping;
    if (gravity == 0) gravity = defaultGravity;
    if (duration == 0) duration = defaultDuration;
    throwing = true;
    throwRoutine = StartCoroutine(ThrowRoutine(engine::Ref<PickupObject>(this), force, torque, damping, gravity, duration, std::move(callback)));
    return throwRoutine;
}

engine::Coroutine PickupObject::Animate(engine::Transform* target, float duration, const engine::AnimationCurve* curve, bool copyRotation,
                                        bool copyScale, Action callback) {
    if (animateRoutine) StopCoroutine(animateRoutine);
    moving = false;
    if (!gameObject()->ActiveInHierarchy()) return {};
    // The routine keeps this pointer across frames, so a curve passed in has to outlive the move.
    if (!curve) curve = &Curves::linear;
    moving = true;
    animateRoutine = StartCoroutine(AnimateRoutine(engine::Ref<PickupObject>(this), engine::Ref<engine::Transform>(target), duration, curve,
                                                   copyRotation, copyScale, std::move(callback)));
    return animateRoutine;
}

// A routine cut short here runs no callback, since that call is the last step of either routine.
void PickupObject::OnDisable() {
    // The routines stop with the object; their handles are forgotten with them.
    throwing = false;
    moving = false;
}

engine::Routine PickupObject::ThrowRoutine(engine::Ref<PickupObject> self, engine::Vector3 force, engine::Vector3 torque, float damping,
                                           float gravity, float duration, Action callback) {
    // The force is taken directly as the starting velocity; no mass is involved.
    engine::Vector3 velocity = force;
    engine::Vector3 angularVelocity = torque;
    float t = 0;
    while (true) {
        PickupObject* object = self.Get();
        if (!object) co_return;
        // Tested before the step: with a duration of 0.6 and frames of 0.25 the object moves at
        // 0.25, 0.5 and 0.75, and the callback comes one frame later.
        if (t >= duration) {
            // Cleared before the callback, which may start a new throw or give the object back.
            object->throwing = false;
            if (callback) callback();
            co_return;
        }
        const float dt = engine::Time::DeltaTime();
        t += dt;
        engine::Transform* tr = object->transform();
        const engine::Vector3 position = tr->Position() + velocity * dt;
        tr->SetPositionAndRotation(position, tr->Rotation() * engine::Quaternion::Euler(angularVelocity * dt));
        velocity = velocity - velocity * damping * dt;
        angularVelocity = angularVelocity - angularVelocity * damping * dt;
        // The normal is taken at the new position, so down turns with the ground. At gravity 26 a
        // frame of 0.05 removes 1.3 from the speed along it.
        if (const ::Planet* planet = object->planet.Get()) velocity = velocity - planet->GetNormal(position) * gravity * dt;
        co_await engine::NextFrame{};
    }
}

engine::Routine PickupObject::AnimateRoutine(engine::Ref<PickupObject> self, engine::Ref<engine::Transform> target, float duration,
                                             const engine::AnimationCurve* curve, bool copyRotation, bool copyScale, Action callback) {
    PickupObject* object = self.Get();
    if (!object) co_return;
    // The start pose is fixed here while the target is read anew each frame, so a moving target is
    // followed.
    const engine::Vector3 startPosition = object->transform()->Position();
    const engine::Vector3 startScale = object->transform()->LocalScale();
    const engine::Quaternion startRotation = object->transform()->Rotation();
    float t = 0;
    while (true) {
        object = self.Get();
        if (!object) co_return;
        // A duration of 0 or less gives t = 1 at once, so the object jumps to the curve's end
        // value.
        t += duration > 0 ? engine::Time::DeltaTime() / duration : 1.0f;
        const float k = curve->Evaluate(t);
        const float k01 = std::clamp(k, 0.0f, 1.0f);
        engine::Transform* tr = object->transform();
        // Without its target the object stays put, but time runs on and the callback still comes,
        // so a pooled object can be returned.
        if (const engine::Transform* goal = target.Get()) {
            tr->SetPosition(engine::Vector3::Lerp(startPosition, goal->Position(), k01));
            if (copyRotation) tr->SetRotation(engine::Quaternion::Slerp(startRotation, goal->Rotation(), k01));
            if (copyScale) tr->SetLocalScale(engine::Vector3::Lerp(startScale, goal->LocalScale(), k01));
        }
        co_await engine::NextFrame{};
        object = self.Get();
        if (!object) co_return;
        if (t >= 1) {
            object->moving = false;
            if (callback) callback();
            co_return;
        }
    }
}

#include "engine/assets/TypeRegistry.h"

constexpr auto PickupObject::Fields() {
    using engine::Field;
    using P = PickupObject;
    return engine::FieldList(Field("defaultDamping", &P::defaultDamping), Field("defaultGravity", &P::defaultGravity),
                             Field("defaultDuration", &P::defaultDuration));
}
QV_TYPE_FIELDS(PickupObject)
