#pragma once
// The pooled flying object that shows loose items: thrown ballistically over the round planet
// and/or moved along a curve to a target. Its user gives it back to its pool in the last callback.

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>

class Planet;

class PickupObject : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    float defaultDamping = 0.8f;
    float defaultGravity = 26;
    float defaultDuration = 2;

    void Initialize(::Planet* planet);
    // Adds a random point of the unit sphere times the radius (when above 0), sets the world pose
    // and local scale and, when given, parents to `parent` keeping the world pose.
    void Initialize(::Planet* planet, engine::Vector3 spawnPosition, engine::Quaternion spawnRotation, engine::Vector3 spawnScale,
                    engine::Transform* parent, float randomPositionRadius);
    // A damping, gravity or duration of exactly 0 takes the default. Nothing (and no callback) on
    // an object inactive in the hierarchy.
    engine::Coroutine Throw(engine::Vector3 force, engine::Vector3 torque, float damping, float gravity, float duration,
                            Action callback);
    // A null curve is linear.
    engine::Coroutine Animate(engine::Transform* target, float duration, const engine::AnimationCurve* curve, bool copyRotation,
                              bool copyScale, Action callback);

    ::Planet* Planet() const { return planet.Get(); }
    bool Throwing() const { return throwing; }
    bool Moving() const { return moving; }

    static constexpr auto Fields();  // listed in PickupObject.cpp
    using FieldsInSource = void;

protected:
    void OnDisable() override;

private:
    static engine::Routine ThrowRoutine(engine::Ref<PickupObject> self, engine::Vector3 force, engine::Vector3 torque, float damping,
                                        float gravity, float duration, Action callback);
    static engine::Routine AnimateRoutine(engine::Ref<PickupObject> self, engine::Ref<engine::Transform> target, float duration,
                                          const engine::AnimationCurve* curve, bool copyRotation, bool copyScale, Action callback);

    engine::Ref<::Planet> planet;
    engine::Coroutine throwRoutine;
    engine::Coroutine animateRoutine;
    bool throwing = false;
    bool moving = false;
};
