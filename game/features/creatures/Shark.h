#pragma once
// The level's shark: while the player swims it sits at the player, a ring of fins circles on the
// water around them and its approach animation closes in; at the end of the approach it bites
// (the player's controls go off and the body animation's "Kill" event kills the player). The
// player's respawn switches it off.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "foundation/AnimatorEventHandler.h"
#include "world/level/ILevelShark.h"
#include "world/level/LevelElementBehaviour.h"

#include <cstdint>
#include <vector>

class Player;
class SharkFin;

class Shark : public LevelElementBehaviour, public ILevelShark {
public:
    engine::Ref<engine::Animator> animator;  // the approach (bool APPROACH)
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    engine::Ref<engine::GameObject> sharkBodyPivot;
    engine::Ref<engine::Animator> sharkBodyAnimator;
    engine::Ref<AnimatorEventHandler> sharkBodyAnimatorEventHandler;
    engine::Ref<engine::GameObject> sharkFinTemplate;  // carries a SharkFin; the key of the fins' pool
    engine::Ref<engine::Transform> sharkFinPivot;
    std::vector<engine::Ref<engine::Transform>> sharkFinPoints;

    void Initialize(::Level* level) override;
    void OnUpdate(float deltaTime) override;

    void Toggle(bool enable, bool animate, bool force) override;
    // The end of the approach: the bite.
    void Attack();
    void Respawn() override;
    void AppearSound();
    void CloseinSound();
    void WaterSound();

    bool Enabled() const { return enabled; }
    bool Attacking() const { return attacking; }
    const std::vector<engine::Ref<SharkFin>>& Fins() const { return sharkFins; }

    static constexpr auto Fields();  // listed in Shark.cpp
    using FieldsInSource = void;

private:
    // At the player's skin centre, up along its up; false without a skin.
    bool PlaceAtPlayer();

    engine::Ref<::Player> player;
    std::vector<engine::Ref<SharkFin>> sharkFins;
    std::int32_t waterLayerMask = 0;
    std::int32_t groundLayerMask = 0;
    bool enabled = false;
    bool attacking = false;
};
