/*
 * Turns tool hits on a resource node into damage, saved resources and flying pickups. Initialize
 * rolls the node's health and regrowth wait; OnInteractionEnter then checks the tool and hands a
 * rolled damage value to Gather, which lowers health, swaps the visible stage, credits the save
 * and calls ThrowPickups. When health reaches zero the collider goes off, and RegenerationSequence
 * later restores the node if its wait is above zero. Health, the current stage and the fractional
 * drop are shared by these steps, so Initialize must run before the first hit.
 */
#include "features/economy/Resource.h"

#include "core/EffectManager.h"
#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/PickupObject.h"
#include "foundation/AnimHash.h"
#include "foundation/Curves.h"
#include "foundation/Vibration.h"
#include "world/level/Level.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnSkin.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// The same id is used for the availability test and for both ways of showing the ad, so the test
// speaks for the placement that is actually requested.
const char* const AD_INTERSTITIAL_IDLE = "ad_interstitial_idle";

// Skips an unset reference, so callers can pass stages that were left empty.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Pickups fly to the skin's centre point when the pawn has a skin, otherwise to the pawn's own
// transform. A null pawn gives a null target.
engine::Transform* TargetOf(Pawn* pawn) {
    if (!pawn) return nullptr;
    if (PawnSkin* skin = pawn->Skin()) return skin->CenterPoint();
    return pawn->transform();
}

}  // namespace

void Resource::Initialize(::Level* owner) {
    LevelElementBehaviour::Initialize(owner);
    SetInitialized(false);
    planet = engine::Ref<::Planet>(owner ? owner->Planet() : nullptr);
    // Prefers the current level's tuning, then the resource's fallback, then plain defaults when
    // there is no resource data. The result is a copy, so the fallback and default values outlive
    // this expression.
    const ResourceLevelData tuning = resourceData && resourceData->CurrentLevelData() ? *resourceData->CurrentLevelData()
                                     : resourceData                                  ? resourceData->GetFallbackLevelData()
                                                                                     : ResourceLevelData();
    // One roll fills both values, so the node starts full. Regrowth restores this same total and
    // doesn't roll again.
    healthTotal = healthCurrent = tuning.Health().GetRandom();
    regenerationRateCurrent = tuning.RegenerationRate().GetRandom();
    // Rounded up, so 12.4 health allows 13 idle hits before IdleCheck looks for an ad.
    maxIdleInteractions = static_cast<int>(std::ceil(healthTotal));
    // Starts at 1, leaving stage 0 in whatever active state it already has.
    for (std::size_t i = 1; i < resourceStages.size(); ++i) SetActive(resourceStages[i], false);
    SetActive(resourceStageStatic, false);
    currentStage = 0;
    SetInitialized(true);
    if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
}

// Runs the animator only near the player. Both sides of the comparison are squared distances,
// which saves a square root, so the constant must be squared too when it is tuned.
// RegenerationSequence writes the same enabled flag, and the next fixed step overrides it.
void Resource::OnFixedUpdate(float) {
    engine::Animator* anim = animator.Get();
    const ::Level* owner = StoredLevel();
    if (!anim || !owner) return;
    anim->SetEnabled((transform()->Position() - owner->PlayerPosition()).SqrMagnitude() <= ANIMATOR_TOGGLE_SQR_DIST);
}

void Resource::OnInteractionEnter(Pawn* pawn) {
    if (!pawn || !resourceData) return;
    PawnInventory* inventory = pawn->Inventory();
    IPawnTool* held = inventory ? inventory->Tool() : nullptr;
    ::ToolData* tool = held ? held->Data() : nullptr;
    if (!tool) return;
    const ResourceLevelData* tuning = resourceData->CurrentLevelData();
    // The current level's tier wins; the resource's own requirement is used only when there is no
    // level data.
    const int required = tuning ? tuning->ToolTier() : resourceData->requiredToolLevel;
    // An equal level is enough. Levels count from zero while the popup counts from one, so a
    // requirement of 2 reads as "Need Lvl3".
    if (tool->Level() < required) {
        if (engine::Animator* anim = animator.Get()) anim->SetTrigger(AnimHash::FAIL);
        AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
        if (assets) {
            const ::ToolData* needed = assets->GetToolData(resourceData->ToolType(), required);
            const std::string title = "<sprite=\"" + (needed ? needed->SpriteAsset() : std::string()) + "Overlay\" index=0>";
            ShowPooledPopup(assets->WorldInfoIconPopupPrefab(), fmt::format("Need Lvl{0}", required + 1), title,
                            transform()->Position() + transform()->Up() * 0.5f);
        }
        // Raised even when no assets were available for the popup, so listeners don't depend on
        // it.
        EventManager::Events().OnToolUpgradeNeeded().Invoke();
        return;
    }
    const ToolStatsData* stats = tool->ToolStats();
    const float damage = stats ? stats->Damage().GetRandom() : tool->damage.GetRandom();
    Gather(pawn, damage);
    // Hits by other pawns gather normally but don't count towards the idle ad.
    if (pawn->IsPlayer()) IdleCheck(pawn);
}

void Resource::IdleCheck(Pawn* pawn) {
    const engine::Vector3 position = pawn->transform()->Position();
    // Compares squared distance, so the limit equals a movement of 0.00001 units: in effect, the
    // player hasn't moved since the last recorded hit.
    if ((position - previousInteractionPlayerPosition).SqrMagnitude() < 1e-10f) {
        potentialIdleInteractions += 1;
        // With a maximum of 13, the 14th repeated hit on the same spot passes. If no ad is
        // available the count is kept, so the next still hit tries again.
        if (maxIdleInteractions < potentialIdleInteractions && Remotes::InterstitialAvailable(AD_INTERSTITIAL_IDLE)) {
            if (Remotes::Config().adBreakEnabled == 1 && !EconomyServices::AdBreakRunning())
                EconomyServices::ShowAdBreak(AD_INTERSTITIAL_IDLE);
            else
                Remotes::ShowInterstitial(AD_INTERSTITIAL_IDLE, {});
            potentialIdleInteractions = 0;
        }
    } else {
        potentialIdleInteractions = 0;
        previousInteractionPlayerPosition = position;
    }
}

void Resource::Gather(Pawn* pawn, float damage) {
    if (!resourceData) return;
    const ResourceType type = resourceData->Type();
    // Damage beyond the remaining health is cut off, so a hit of 5 on 2 health yields for 2 only
    // and health ends at zero, not below.
    damage = std::min(damage, healthCurrent);
    healthCurrent -= damage;

    const ResourceLevelData* tuning = resourceData->CurrentLevelData();
    const float yield = tuning ? tuning->ResourcesPerDamage().GetRandom() : resourceData->resourcesPerDamage.GetRandom();
    // Fractions carry over to later hits. With 3 damage and a yield of 0.5, the first hit adds
    // 1.5, drops 1 and keeps 0.5; the same hit again reaches 2.0 and drops 2.
    currentDrop += damage * yield;
    const int dropAmount = static_cast<int>(std::floor(currentDrop));
    currentDrop -= static_cast<float>(dropAmount);

    const int n = static_cast<int>(resourceStages.size());
    // Maps lost health to a stage index. With 4 stages and 4 of 10 health left, 0.6 times 4 is
    // 2.4, so stages 0 and 1 are hidden and stage 2 shows. At zero health the index equals the
    // count and no stage remains; a total of zero is treated the same way, avoiding a division by
    // zero.
    const int k = healthTotal > 0 ? static_cast<int>(std::floor((1 - healthCurrent / healthTotal) * static_cast<float>(n))) : n;
    // A loop rather than a single step, because one strong hit can pass several stages.
    for (; currentStage < k && currentStage < n; ++currentStage) SetActive(resourceStages[static_cast<std::size_t>(currentStage)], false);
    if (currentStage < n) SetActive(resourceStages[static_cast<std::size_t>(currentStage)], true);

    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(AnimHash::HIT);
    Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::MediumImpact, false);

    if (healthCurrent > 0) {
        EconomySound sound;
        sound.kind = EconomySound::Kind::BreakResource;
        sound.resource = type;
        sound.flag = false;
        EconomyServices::Sound(sound);
        if (gatherStageEffects.Enabled()) EffectManager::Spawn(gatherStageEffects.Value(), transform(), false);
    } else {
        EconomySound sound;
        sound.kind = EconomySound::Kind::BreakResource;
        sound.resource = type;
        sound.flag = true;
        EconomyServices::Sound(sound);
        if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
        SetActive(resourceStageStatic, true);
        if (gatherCompleteEffects.Enabled()) EffectManager::Spawn(gatherCompleteEffects.Value(), transform(), true);
        ToggleFullEffects(false);
        // Despite its name, the rate is used as a wait in seconds. At zero or below no regrowth
        // starts, and the node stays depleted with its collider off.
        if (regenerationRateCurrent > 0) StartCoroutine(RegenerationSequence());
        // Listeners run before this hit's drop is added to the save below.
        onGathered.Invoke();
    }

    // A hit that yields less than one whole unit still plays its sound and effects; the fraction
    // waits in currentDrop.
    if (dropAmount <= 0) return;
    // The whole drop is credited at once. The pickups are only a show, so capping them or losing
    // one in flight costs the player nothing.
    Save::ItemData().AddResource(type, dropAmount, true);
    ThrowPickups(pawn, dropAmount);
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    if (assets)
        ShowPooledPopup(assets->WorldInfoPopupPrefab(), GainText(dropAmount, resourceData->SpriteAsset()), {},
                        transform()->Position() + transform()->Up() * 0.5f);
}

// Relies on Gather having checked resourceData. Without a pickup prefab it returns quietly.
void Resource::ThrowPickups(Pawn* pawn, int dropAmount) {
    engine::GameObject* templateObject = resourceData->Pickup();
    PickupObject* prefab = templateObject ? templateObject->GetComponent<PickupObject>() : nullptr;
    if (!prefab) return;
    const engine::Vector3 spawn = transform()->Position() + transform()->Up() * 0.5f;
    engine::Ref<engine::Transform> target(TargetOf(pawn));
    const ResourceType type = resourceData->Type();
    const int count = std::min(dropAmount, PICKUP_OBJECTS_MAX);
    for (int i = 0; i < count; ++i) {
        PickupObject* object = PoolManager::Spawn(prefab, 3, 1);
        if (!object) return;
        const engine::Quaternion rotation = engine::Random::Rotation();
        object->Initialize(planet.Get(), spawn, rotation, templateObject->transform()->LocalScale(), transform()->Parent(), 0.3f);
        const float x = engine::Random::Range(-1.0f, 1.0f);
        const float z = engine::Random::Range(-1.0f, 1.0f);
        // Sideways parts of at most 1 against an upward 3 give a steep throw along the node's own
        // up axis. Normalizing before scaling gives every pickup the same strength of 12.
        const engine::Vector3 force = transform()->TransformDirection({x, 3, z}).Normalized() * 12.0f;
        const engine::Vector3 torque = engine::Random::Rotation().EulerAngles() * 2.0f;
        // The callbacks run later, when the pickup or its target may be gone, so they hold Refs
        // and look the objects up again.
        engine::Ref<PickupObject> self(object);
        engine::Ref<PickupObject> templateRef(prefab);
        object->Throw(force, torque, 0, 0, 0.6f, [self, templateRef, target, type, dropAmount] {
            PickupObject* flying = self.Get();
            if (!flying) return;
            flying->Animate(target.Get(), 0.25f, &Curves::easeIn, false, false, [self, templateRef, type, dropAmount] {
                EconomySound sound;
                sound.kind = EconomySound::Kind::GibDrop;
                sound.resource = type;
                sound.amount = dropAmount;
                EconomyServices::Sound(sound);
                // Goes back under the same prefab it was spawned from, and last, once nothing else
                // here needs the object.
                if (PickupObject* arrived = self.Get()) PoolManager::Return(templateRef.Get(), arrived);
            });
        });
    }
}

void Resource::ToggleFullEffects(bool enable) {
    if (!fullResourcesEffects.Enabled()) return;
    for (const Effect& effect : fullResourcesEffects.Value())
        if (engine::GameObject* object = effect.effect.Get()) object->SetActive(enable);
}

// Waits, restores the node, then lets the regrowth animation play. Stage and health are reset
// before the collider comes back on, so a new hit meets a full node.
engine::Routine Resource::RegenerationSequence() {
    co_await engine::WaitForSeconds{regenerationRateCurrent};
    engine::Animator* anim = animator.Get();
    // The node may be out of the player's range with its animator off, so it is switched on before
    // the trigger is set.
    if (anim) anim->SetEnabled(true);
    currentStage = 0;
    healthCurrent = healthTotal;
    if (!resourceStages.empty()) SetActive(resourceStages[0], true);
    SetActive(resourceStageStatic, false);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    if (anim) anim->SetTrigger(AnimHash::REGENERATE);
    ToggleFullEffects(true);
    const float length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    co_await engine::WaitForSeconds{length};
    // Fetched again because the animator may have been destroyed during the wait.
    if (engine::Animator* later = animator.Get()) later->SetEnabled(false);
}

#include "engine/assets/TypeRegistry.h"

// The return type is deduced, so this body must come before any use of Fields(). Health, stage and
// drop are runtime state and have no entry.
constexpr auto Resource::Fields() {
    using engine::Field;
    using R = Resource;
    return engine::FieldList(Field("animator", &R::animator), Field("collider", &R::collider),
                             Field("resourceData", &R::resourceData), Field("resourceStageStatic", &R::resourceStageStatic),
                             Field("resourceStages", &R::resourceStages), Field("gatherStageEffects", &R::gatherStageEffects),
                             Field("gatherCompleteEffects", &R::gatherCompleteEffects),
                             Field("fullResourcesEffects", &R::fullResourcesEffects), Field("onGathered", &R::onGathered));
}
QV_TYPE_FIELDS(Resource)
