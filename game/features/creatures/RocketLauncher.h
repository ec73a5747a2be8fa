#pragma once
// The end of the first level: the player walks along the way points up the ladder into the
// rocket, the doors close, the body disappears and the launch event list fires. Once per scene,
// and only while the saved current level is the first one.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "world/level/AuthoredEvent.h"

#include <vector>

class Player;

class RocketLauncher : public engine::Behaviour {
public:
    static constexpr float TARGET_DISTANCE = 0.25f;

    std::vector<engine::Ref<engine::Transform>> wayPoints;
    engine::Ref<engine::Animator> rocketAnimator;
    engine::Ref<engine::BoxCollider> ladderCollider;
    engine::Ref<engine::GameObject> mainObject;
    engine::Ref<engine::GameObject> indicatorObject;
    AuthoredEvent onLaunchEvent;

    // By event lists: starts the walk and the launch.
    void MovePlayer();
    // One frame's step of the player toward the point; true once within TARGET_DISTANCE.
    bool MoveToTargetPoint(engine::Vector3 targetPosition);
    void SetupRocketCamera();

    bool Started() const { return started; }

    static constexpr auto Fields();  // listed in RocketLauncher.cpp
    using FieldsInSource = void;

private:
    static engine::Routine MoveSequence(engine::Ref<RocketLauncher> self);
    static engine::Routine RocketLaunchSequence(engine::Ref<RocketLauncher> self);

    engine::Ref<::Player> player;
    bool started = false;
};
