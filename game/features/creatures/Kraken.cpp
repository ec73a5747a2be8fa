/*
 * Runs the kraken fight as a small cycle. Initialize poisons the water and prepares the legs,
 * Activate sets the time of the first attack, and OnUpdate starts StraightAttack once that time
 * has passed. The routine turns the legs, marks their target tiles, strikes, waits for the legs to
 * finish and then sets attackAvailable again, which lets OnUpdate begin the next round. Damage
 * checks the legs: when none is alive it clears alive, which stops the updates, and Death ends the
 * routine and turns the water back. The water's colour fades in coroutines of its own, independent
 * of the attack.
 */
#include "features/creatures/Kraken.h"

#include "core/EffectManager.h"
#include "engine/core/Time.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "features/creatures/CreatureServices.h"
#include "features/creatures/KrakenData.h"
#include "features/creatures/KrakenLeg.h"
#include "foundation/AnimHash.h"
#include "foundation/Curves.h"
#include "foundation/ShaderHash.h"
#include "world/level/Level.h"
#include "world/pawns/Player.h"

#include <algorithm>

using engine::Quaternion;
using engine::Vector3;

void Kraken::Initialize(::Level* level) {
    LevelElementBehaviour::Initialize(level);
    SetInitialized(false);
    player = level ? level->Player() : nullptr;
    const ::Planet* planet = level ? level->Planet() : nullptr;
    const Vector3 head = krakenHead ? krakenHead->Position() : transform()->Position();
    normal = planet ? planet->GetNormal(head) : transform()->Up();
    for (const auto& ref : krakenLegs)
        if (KrakenLeg* leg = ref.Get()) leg->Initialize(this);
    // Before TogglePoison, whose fade starts from the colour it finds on the tiles: it then runs
    // from dangerous to dangerous and shows no change.
    SetPoisonWaterColor(poisonWaterColorDangerous);
    TogglePoison(true);
    if (headCollider) headCollider->SetEnabled(false);
    if (AnimatorEventHandler* events = headAnimatorEventHandler.Get()) {
        events->ResetEvents();
        events->AddCustomEvent("EmergeSound", [this] { CreatureServices::Sounds().KrakenEmerge(gameObject()); });
        events->AddCustomEvent("Shake", [this] {
            if (shakeData && CreatureServices::I().shake) CreatureServices::I().shake(shakeData.Get());
        });
    }
    SetInitialized(true);
}

void Kraken::Activate() {
    if (activated) return;
    attackAvailable = true;
    // Without krakenData, an activation at 10 s lets the first attack start after 13 s.
    attackAvailableTime = engine::Time::Time() + (krakenData ? krakenData->activationDelay : 3.0f);
    for (const auto& ref : krakenLegs)
        if (KrakenLeg* leg = ref.Get()) leg->Activate();
    if (headCollider) headCollider->SetEnabled(true);
    if (headAnimator) headAnimator->SetBool(AnimHash::ACTIVE, true);
    onActivate.Invoke();
    activated = true;
}

void Kraken::OnUpdate(float deltaTime) {
    if (!alive) return;
    if (engine::Transform* head = krakenHead.Get())
        if (const ::Player* target = player.Get()) {
            const Vector3 look = target->transform()->Position() - head->Position();
            // A zero vector has no direction to look in. The Lerp covers a share of the remaining
            // turn: a headSpeed of 2 in a 0.02 s frame gives about 4 percent, so the head follows
            // smoothly and lags behind a fast player.
            if (look.SqrMagnitude() > 0)
                head->SetRotation(Quaternion::Lerp(head->Rotation(), Quaternion::LookRotation(look, normal), headSpeed * deltaTime));
        }
    // attackAvailableTime is not moved after activation, so it delays the first attack alone;
    // later ones start at the next update after the routine sets the flag.
    if (attackAvailable && engine::Time::Time() > attackAvailableTime) Attack();
}

void Kraken::OnLateUpdate(float deltaTime) {
    if (!alive) return;
    for (const auto& ref : krakenLegs)
        if (KrakenLeg* leg = ref.Get()) leg->OnLateUpdate(deltaTime);
}

void Kraken::Attack() {
    attackAvailable = false;
    if (attackRoutine) StopCoroutine(attackRoutine);
    attackRoutine = StartCoroutine(StraightAttack(this));
}

// The pointers lead into targetTiles and hold as long as that list is not changed. A count above
// the list's size gives all tiles, a negative one gives none.
std::vector<const Kraken::TargetTile*> Kraken::GetClosestTargetTiles(Vector3 worldPoint, int count) const {
    std::vector<const TargetTile*> ordered;
    for (const TargetTile& tile : targetTiles) ordered.push_back(&tile);
    auto distance = [worldPoint](const TargetTile* tile) {
        const ::GroundTile* ground = tile->groundTile.Get();
        // An entry without a ground tile sorts last but is still returned when count reaches it.
        return ground ? (ground->transform()->Position() - worldPoint).SqrMagnitude() : std::numeric_limits<float>::infinity();
    };
    std::stable_sort(ordered.begin(), ordered.end(), [&](const TargetTile* a, const TargetTile* b) { return distance(a) < distance(b); });
    if (static_cast<int>(ordered.size()) > count) ordered.resize(static_cast<std::size_t>(std::max(count, 0)));
    return ordered;
}

engine::Routine Kraken::StraightAttack(engine::Ref<Kraken> self) {
    const ::KrakenData* data = self->krakenData.Get();
    const float turnDuration = data ? data->legRotationDuration : 0.5f;
    if (engine::Transform* pivot = self->krakenLegPivot.Get(); pivot && !self->krakenLegs.empty()) {
        const Quaternion start = pivot->Rotation();
        // Half the gap between evenly spread legs: with 4 legs it is 45 degrees of a 90 degree
        // gap, so each attack strikes between the lines of the one before.
        const float degrees = 180.0f / static_cast<float>(self->krakenLegs.size());
        const Quaternion target = start * Quaternion::AngleAxis(degrees, Vector3::Up());
        float t = 0;
        while (t < 1) {
            // With a duration of 0.5 s and frames of 0.125 s, t grows by 0.25 and the turn takes
            // four frames; a duration of 0 ends it in one step.
            t += turnDuration > 0 ? engine::Time::DeltaTime() / turnDuration : 1;
            pivot->SetRotation(Quaternion::Lerp(start, target, Curves::smooth.Evaluate(t)));
            co_await engine::NextFrame{};
        }
    }
    // Done after the turn, so the tile nearest each leg is chosen from where the leg will strike.
    for (const auto& ref : self->krakenLegs)
        if (const KrakenLeg* leg = ref.Get())
            for (const TargetTile* tile : self->GetClosestTargetTiles(leg->TileDetector()->Position(), 1))
                EffectManager::Play(tile->telegraphingEffect);
    // Worked out before the wait: GCC 12 mishandles a conditional inside a co_await operand.
    const float startDelay = data ? data->straightAttackStartDelay : 0.5f;
    co_await engine::WaitForSeconds{startDelay};
    if (self->headAnimator) self->headAnimator->SetTrigger(AnimHash::ATTACK);
    for (const auto& ref : self->krakenLegs)
        if (KrakenLeg* leg = ref.Get()) leg->StartAttack(false);
    // The first check comes in the same frame as StartAttack, so a leg has to report Attacking at
    // once to be waited for.
    auto anyAttacking = [self] {
        const Kraken* kraken = self.Get();
        return kraken && std::any_of(kraken->krakenLegs.begin(), kraken->krakenLegs.end(),
                                     [](const engine::Ref<KrakenLeg>& leg) { return leg && leg->Attacking(); });
    };
    while (anyAttacking()) co_await engine::NextFrame{};
    const float endDelay = data ? data->straightAttackEndDelay : 1.0f;
    co_await engine::WaitForSeconds{endDelay};
    // Reached only when the routine runs to its end; Death stops it earlier, so no new attack
    // follows.
    self->attackAvailable = true;
}

void Kraken::Damage() {
    // While one leg lives, a hit on the head just plays the reaction; the first hit after the last
    // leg's death kills.
    const bool anyAlive = std::any_of(krakenLegs.begin(), krakenLegs.end(), [](const auto& leg) { return leg && leg->Alive(); });
    if (anyAlive) {
        if (headAnimator) headAnimator->SetTrigger(AnimHash::HIT);
        return;
    }
    alive = false;
    Death();
}

void Kraken::Death() {
    attackAvailable = false;
    if (attackRoutine) StopCoroutine(attackRoutine);
    attackRoutine = {};
    for (const auto& ref : krakenLegs)
        if (KrakenLeg* leg = ref.Get()) leg->Death();
    if (headCollider) headCollider->SetEnabled(false);
    if (headAnimator) headAnimator->SetTrigger(AnimHash::DEATH);
    CreatureServices::Sounds().KrakenScream(gameObject());
    TogglePoison(false);
    onDeath.Invoke();
}

void Kraken::TogglePoison(bool enable) {
    if (engine::ParticleSystem* effect = poisonEffect.Get()) {
        if (enable) effect->Play();
        else effect->Stop();
    }
    // The colour needs 0.2 s to arrive, while the biome of the tiles changes at once.
    StartCoroutine(ColorFade(this, enable ? poisonWaterColorDangerous : poisonWaterColorSafe));
    const BiomeType biome = enable ? BiomeType::PoisonWater : BiomeType::TropicalWater;
    for (const auto& ref : poisonTiles)
        if (::GroundTile* tile = ref.Get()) tile->SetBiome(biome, false, false);
}

engine::Color Kraken::PoisonWaterColor() const {
    const ::GroundTile* first = poisonTiles.empty() ? nullptr : poisonTiles.front().Get();
    const engine::MeshRenderer* renderer = first ? first->SurfaceMeshRenderer() : nullptr;
    if (!renderer) return poisonWaterColorDangerous;
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block, 0);
    return block.GetColor(ShaderHash::COLOR);
}

void Kraken::SetPoisonWaterColor(engine::Color color) {
    engine::MaterialPropertyBlock block;
    for (const auto& ref : poisonTiles) {
        engine::MeshRenderer* renderer = ref ? ref->SurfaceMeshRenderer() : nullptr;
        if (!renderer) continue;
        // Slot 0 is written even when the renderer reports no materials, so PoisonWaterColor,
        // which reads slot 0, finds the colour there.
        for (int slot = 0; slot < std::max(renderer->MaterialCount(), 1); ++slot) {
            // The block is read first so that the other properties set on this slot survive the
            // write.
            renderer->GetPropertyBlock(block, slot);
            block.SetColor(ShaderHash::COLOR, color);
            renderer->SetPropertyBlock(block, slot);
        }
    }
}

// A new fade does not stop a running one: both write, the later-started last.
engine::Routine Kraken::ColorFade(engine::Ref<Kraken> self, engine::Color target) {
    const engine::Color start = self->PoisonWaterColor();
    float t = 0;
    while (true) {
        t += engine::Time::DeltaTime() / 0.2f;
        self->SetPoisonWaterColor(engine::Color::Lerp(start, target, Curves::smooth.Evaluate(t)));
        if (t >= 1) co_return;
        co_await engine::NextFrame{};
    }
}

#include "engine/assets/TypeRegistry.h"

constexpr auto Kraken::TargetTile::Fields() {
    return engine::FieldList(engine::Field("groundTile", &TargetTile::groundTile),
                             engine::Field("telegraphingEffect", &TargetTile::telegraphingEffect));
}

constexpr auto Kraken::Fields() {
    using engine::Field;
    using K = Kraken;
    return engine::FieldList(
        Field("krakenData", &K::krakenData), Field("shakeData", &K::shakeData), Field("krakenHead", &K::krakenHead),
        Field("headCollider", &K::headCollider), Field("headSpeed", &K::headSpeed), Field("headAnimator", &K::headAnimator),
        Field("headAnimatorEventHandler", &K::headAnimatorEventHandler), Field("krakenLegPivot", &K::krakenLegPivot),
        Field("krakenLegs", &K::krakenLegs), Field("targetTiles", &K::targetTiles),
        Field("poisonWaterColorSafe", &K::poisonWaterColorSafe),
        Field("poisonWaterColorDangerous", &K::poisonWaterColorDangerous), Field("poisonEffect", &K::poisonEffect),
        Field("poisonTiles", &K::poisonTiles), Field("onActivate", &K::onActivate), Field("onDeath", &K::onDeath));
}
// Has to stay below both Fields bodies: their return type is deduced, so they cannot be used
// before they are defined.
QV_TYPE_FIELDS(Kraken)
