#pragma once
// The boss of a poisoned sea. While it lives its poison tiles are PoisonWater with a dangerous
// colour; once activated (by an event list) it attacks back to back: the legs turn, the sea tile
// nearest each leg flashes a warning, then every leg slams. The head follows the player. When the
// last leg is cut the kraken dies and the sea turns back to TropicalWater. Nothing is saved.

#include "core/Effect.h"
#include "engine/animation/Animator.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "foundation/AnimatorEventHandler.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/GroundTile.h"
#include "world/level/LevelElementBehaviour.h"

#include <vector>

class KrakenData;
class KrakenLeg;
class Player;

class Kraken : public LevelElementBehaviour {
public:
    struct TargetTile {
        engine::Ref<::GroundTile> groundTile;
        Effect telegraphingEffect;

        static constexpr auto Fields();  // listed in Kraken.cpp
        using FieldsInSource = void;
    };

    engine::Ref<::KrakenData> krakenData;
    engine::Ref<engine::DataAsset> shakeData;  // camera-shake impact data; may be empty
    engine::Ref<engine::Transform> krakenHead;
    engine::Ref<engine::Collider> headCollider;
    float headSpeed = 5;
    engine::Ref<engine::Animator> headAnimator;
    engine::Ref<AnimatorEventHandler> headAnimatorEventHandler;
    engine::Ref<engine::Transform> krakenLegPivot;
    std::vector<engine::Ref<KrakenLeg>> krakenLegs;
    std::vector<TargetTile> targetTiles;
    engine::Color poisonWaterColorSafe = engine::Color::White();
    engine::Color poisonWaterColorDangerous = engine::Color::Green();
    engine::Ref<engine::ParticleSystem> poisonEffect;
    std::vector<engine::Ref<::GroundTile>> poisonTiles;
    AuthoredEvent onActivate;
    AuthoredEvent onDeath;

    void Initialize(::Level* level) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override;

    // Once; by event lists.
    void Activate();
    void Attack();
    // After every damage a leg takes.
    void Damage();
    void Death();
    // The `count` target tiles nearest `worldPoint` (authored order among equals).
    std::vector<const TargetTile*> GetClosestTargetTiles(engine::Vector3 worldPoint, int count) const;

    ::KrakenData* KrakenData() const { return krakenData.Get(); }
    ::Level* Level() const { return StoredLevel(); }
    bool Activated() const { return activated; }
    bool Alive() const { return alive; }
    bool AttackAvailable() const { return attackAvailable; }
    ::Player* Player() const { return player.Get(); }
    // The tint currently applied to the poison tiles.
    engine::Color PoisonWaterColor() const;

    static constexpr auto Fields();  // listed in Kraken.cpp
    using FieldsInSource = void;

private:
    void TogglePoison(bool enable);
    void SetPoisonWaterColor(engine::Color color);
    static engine::Routine StraightAttack(engine::Ref<Kraken> self);
    static engine::Routine ColorFade(engine::Ref<Kraken> self, engine::Color target);

    engine::Ref<::Player> player;
    engine::Vector3 normal = engine::Vector3::Up();
    bool attackAvailable = false;
    float attackAvailableTime = 0;
    engine::Coroutine attackRoutine;
    bool activated = false;
    bool alive = true;
};
