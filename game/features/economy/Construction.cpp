/*
 * Runs a building site to which the player brings resources stage by stage. Interact hands out
 * portions to Construct, which books them as sent, takes them from the item save and throws a
 * pickup; its landing confirms the amount, and CheckStage ends the stage once every entry is
 * confirmed. CompleteStage then closes interaction until the stage animation's event, or the lack
 * of such an animation, opens it again. CompleteConstruction starts the closing sequence once.
 * `currentResources` holds the current stage only and is rebuilt at each stage change, so pointers
 * into it do not outlast one.
 */
#include "features/economy/Construction.h"

#include "core/EffectManager.h"
#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/LevelData.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "features/economy/ConstructionUI.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/PickupObject.h"
#include "features/economy/Refinery.h"
#include "foundation/AnimHash.h"
#include "foundation/Curves.h"
#include "world/level/Level.h"
#include "world/level/Planet.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnSkin.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const AD_INTERSTITIAL_CONSTRUCTION_COMPLETED = "ad_interstitial_construction_completed";

void Play(EconomySound::Kind kind, ConstructionSoundType type, engine::GameObject* coords = nullptr) {
    EconomySound sound;
    sound.kind = kind;
    sound.constructionType = type;
    sound.coords = coords;
    EconomyServices::Sound(sound);
}

// An animator without a controller counts as absent, so callers waiting for an animation event
// choose their immediate path instead.
bool Animated(const engine::Animator* animator) { return animator && animator->HasController(); }

}  // namespace

// Null when the current stage does not ask for the type. BuildCurrentResources admits a type once,
// so the first match is the only one.
const Construction::RequiredResource* Construction::CurrentResource(ResourceType type) const {
    for (const auto& [t, required] : currentResources)
        if (t == type) return &required;
    return nullptr;
}

Construction::RequiredResource* Construction::FindCurrent(ResourceType type) {
    for (auto& [t, required] : currentResources)
        if (t == type) return &required;
    return nullptr;
}

void Construction::OnEnable() {
    Building::OnEnable();
    // Until Initialize has read the save, `unlocked` and `currentStage` mean nothing yet and must
    // not drive the object.
    if (Initialized()) CheckState();
}

void Construction::Initialize(::Level* owner) {
    Building::Initialize(owner);
    const LevelData* levelData = owner ? owner->Data() : nullptr;
    const ConstructionOverrides* overrides = nullptr;
    if (levelData)
        for (const ConstructionOverrides& entry : levelData->ConstructionOverrides())
            if (entry.elementID == elementIndex) {
                overrides = &entry;
                break;
            }
    if (overrides) {
        stageInitial = overrides->initiallyUnlockedStage;
        // An override without requirements changes only the initial stage and keeps the authored
        // list.
        if (!overrides->stageRequirements.empty()) stageRequirements = overrides->stageRequirements;
    }
    // Gathers each type once over all stages, in order of first use.
    resourceTypes.clear();
    for (const ResourceCollection& stage : stageRequirements)
        for (const ResourceInfo& entry : stage.resources)
            if (entry.resourceData && std::find(resourceTypes.begin(), resourceTypes.end(), entry.resourceData->Type()) == resourceTypes.end())
                resourceTypes.push_back(entry.resourceData->Type());

    auto record = Save::GameData().CurrentLevelData()->GetConstructionSaveData(elementIndex);
    int savedStage = record->Stage();
    if (overrides) savedStage = std::max(stageInitial, savedStage);
    // Clamped first, so the later of saved and initial stage wins within range. With three stages,
    // saved 1 and initial 2 start at 2, while an initial 5 becomes 3 and counts as completed from
    // the start.
    stageInitial = std::min(stageInitial, StageCount());
    currentStage = std::max(savedStage, stageInitial);
    unlocked = record->Unlocked() || unlockedInitially;
    completedInitially = stageInitial >= StageCount();
    completed = completedInitially || record->Completed();
    BuildCurrentResources();
    // Only amounts for types the current stage asks for are taken over; others in the record are
    // passed by.
    for (const auto& saved : record->Resources())
        if (saved)
            if (RequiredResource* required = FindCurrent(saved->Type())) required->Set(saved->Amount());
    CheckState();
    if (ConstructionUI* ui = constructionUI.Get()) {
        ui->construction = engine::Ref<Construction>(this);
        ui->UpdateRequirementsUI();
        ui->initialized = true;
    }
    // The callbacks hold a Ref, not `this`, and do nothing once the construction is gone.
    engine::Ref<Construction> self(this);
    if (AnimatorEventHandler* handler = animatorEventHandler.Get()) {
        handler->ResetEvents();
        handler->AddCustomEvent("StageCompleted", [self] {
            if (Construction* c = self.Get()) c->interactionAvailable = true;
        });
        handler->AddCustomEvent("ConstructionCompleted", [self] {
            if (Construction* c = self.Get()) {
                c->CompleteConstruction();
                c->interactionAvailable = true;
            }
        });
        // Copied into the sound callbacks, which therefore do not need the construction itself.
        const ConstructionSoundType type = soundType;
        handler->AddCustomEvent("Launch", [type] { Play(EconomySound::Kind::ConstructionSpecial, type); });
        handler->AddCustomEvent("Doors", [type] { Play(EconomySound::Kind::ConstructionSpecialAlt, type); });
        handler->AddCustomEvent("AssembleSound", [type] { Play(EconomySound::Kind::ConstructionBuild, type); });
        handler->AddCustomEvent("CageReleaseSound", [type] { Play(EconomySound::Kind::CageDoor, type); });
    }
    // Has to be registered before the completed branch below, so that a site loaded as finished
    // gets its animator switched off as well.
    if (disableAnimatorOnCompleted)
        (void)onCompleted.AddListener([self] {
            if (Construction* c = self.Get())
                if (engine::Animator* anim = c->animator.Get()) anim->SetEnabled(false);
        });
    if (completed) {
        // A site finished by its data rather than by play has no completed record yet: the
        // one-time action fires and the record is written. On later loads only the completed
        // events are raised.
        if (!record->Completed()) {
            onComplete.action.Invoke();
            Save::GameData().CurrentLevelData()->CompleteConstruction(elementIndex, true);
            Save::ItemData().Save();
        }
        InvokeCompleted();
    }
    // Set last, so an OnEnable raised while CheckState activates the object does not act on a
    // half-initialized site.
    SetInitialized(true);
}

// Raised both when a site is finished in play and when it is loaded as finished, so listeners have
// to cope with it on every load.
void Construction::InvokeCompleted() {
    onCompleted.Invoke();
    completedEvent.Invoke();
}

// Starts the stage with nothing sent. Entries without data are skipped and the first entry of a
// type wins: 10 and then 5 of the same type ask for 10. Past the last stage the list stays empty.
void Construction::BuildCurrentResources() {
    currentResources.clear();
    if (currentStage >= StageCount()) return;
    for (const ResourceInfo& entry : stageRequirements[static_cast<std::size_t>(currentStage)].resources)
        if (entry.resourceData && !FindCurrent(entry.resourceData->Type()))
            currentResources.emplace_back(entry.resourceData->Type(), RequiredResource(entry.resourceData, entry.amount, 0));
}

// A locked site is switched off whole and its marker and animator are left untouched. Otherwise
// the marker shows as long as the site is unfinished.
void Construction::CheckState() {
    if (!unlocked) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (engine::GameObject* marker = interactable.Get()) {
        if (completed) {
            marker->SetActive(false);
        } else {
            marker->SetActive(true);
            if (engine::Animator* anim = interactableAnimator.Get(); anim && marker->ActiveInHierarchy()) {
                anim->SetTrigger(AnimHash::SHOW);
                anim->SetBool(AnimHash::VISIBLE, true);
            }
        }
    }
    // The animator gets the stage only while the object is active. SKIP is raised only above stage
    // 0.
    if (engine::Animator* anim = animator.Get(); anim && gameObject()->ActiveInHierarchy()) {
        anim->SetInteger(AnimHash::STAGE, currentStage);
        if (currentStage > 0) anim->SetTrigger(AnimHash::SKIP);
    }
}

// The types are sent on leaving too; listeners tell entry from exit by the first event's flag. The
// list is empty once no stage is left.
void Construction::RaiseActiveResources(bool onEnter) {
    EventManager::Events().OnRefineryInteractionChanged().Invoke(onEnter);
    std::vector<ResourceType> types;
    for (const auto& [type, required] : currentResources) types.push_back(type);
    EventManager::Events().OnActiveResourcesChanged().Invoke(types);
}

void Construction::OnInteractionEnter(Pawn* pawn) {
    if (!interactionAvailable) return;
    if (currentStage < StageCount()) {
        // Picks up a stage whose goods were all confirmed before, for instance restored from the
        // save, or one that asks for nothing.
        CheckStage();
    } else if (!completed) {
        // Reached when the last stage was saved but the completion was not, as when play ended
        // during the delay in CompletionSequence.
        CompleteConstruction();
        return;
    }
    Interact(pawn);
    if (engine::GameObject* marker = interactable.Get(); marker && marker->ActiveInHierarchy())
        if (engine::Animator* anim = interactableAnimator.Get()) {
            anim->SetTrigger(AnimHash::ACTIVATE);
            anim->SetBool(AnimHash::ACTIVE, true);
        }
    RaiseActiveResources(true);
}

void Construction::OnInteractionStay(Pawn* pawn) {
    if (interactionAvailable) Interact(pawn);
}

// Not gated by `interactionAvailable`: leaving during a stage animation still resets the marker
// and saves.
void Construction::OnInteractionExit(Pawn*) {
    if (engine::GameObject* marker = interactable.Get(); marker && marker->ActiveInHierarchy())
        if (engine::Animator* anim = interactableAnimator.Get()) {
            anim->SetTrigger(AnimHash::DEACTIVATE);
            anim->SetBool(AnimHash::ACTIVE, false);
        }
    SaveProgress();
    RaiseActiveResources(false);
}

// Writes the site's record before the item file is saved; callers change both the booked amounts
// and the item data first.
void Construction::SaveProgress() {
    Save::GameData().CurrentLevelData()->SetConstructionData(elementIndex, currentStage, currentResources, true);
    Save::ItemData().Save();
}

void Construction::Interact(Pawn* pawn) {
    const float now = engine::Time::Time();
    // Counts calls that follow each other within a second; a longer pause starts again at 1. Calls
    // during the cooldown count too, so the streak grows by contact rather than by deliveries.
    interactionStreak = now - interactionPreviousTime > 1.0f ? 1 : interactionStreak + 1;
    if (now >= constructAvailableTime) {
        constructAvailableTime = now + Remotes::Config().cooldownConstruct;
        AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
        const engine::AnimationCurve* curve = assets ? &assets->ConstructionResourceCurve() : nullptr;
        // At least 1, because it divides the curve's input below.
        const int keys = curve ? std::max(curve->Length(), 1) : 1;
        // Construct may change the list (a stage completing at once): walk a snapshot of the types.
        std::vector<ResourceType> types;
        for (const auto& [type, required] : currentResources) types.push_back(type);
        for (ResourceType type : types) {
            // Looked up afresh on each round, since an earlier Construct may have rebuilt the list
            // and left older pointers invalid.
            const RequiredResource* required = CurrentResource(type);
            if (!required) continue;
            const int remaining = required->RemainingAmountCurrent();
            const int held = Save::ItemData().GetResource(type, false)->amount;
            if (remaining <= 0 || held <= 0) continue;
            // The longer the streak, the further along the curve: 0.02 s times a streak of 50 over
            // 2 keys reads it at 0.5.
            const float k = curve ? curve->Evaluate(engine::Time::DeltaTime() * static_cast<float>(interactionStreak) / keys) : 0.0f;
            // The curve's value is a share of what is missing, and at least one unit goes: 0.1 of
            // 40 gives 4, cut to 3 if the player holds 3. Without a curve it is one unit at a
            // time.
            const int portion = std::max(1, static_cast<int>(std::nearbyint(k * static_cast<float>(remaining))));
            Construct(pawn, required->resourceData.Get(), std::min({portion, held, remaining}));
        }
    }
    // Written on every call, after the streak has compared it; written earlier, the pause would
    // always read as zero.
    interactionPreviousTime = now;
}

// Sends up to the given amount of one resource. The amount is cut to what is still missing and to
// what is held: asked for 10 with 6 missing and 4 held, it sends 4.
void Construction::Construct(Pawn* pawn, ResourceData* resourceData, int resourceAmount) {
    if (completed || resourceAmount <= 0 || !resourceData) return;
    const ResourceType type = resourceData->Type();
    RequiredResource* required = FindCurrent(type);
    if (!required || required->Completed()) return;
    // What is already in flight counts as sent.
    resourceAmount = std::min(resourceAmount, required->RemainingAmountCurrent());
    resourceAmount = std::min(resourceAmount, Save::ItemData().GetResource(type, false)->amount);
    if (resourceAmount <= 0) return;
    // Booked as sent now and confirmed only on arrival, so the next portion does not order the
    // same units twice.
    required->Add(resourceAmount);
    Save::ItemData().AddResource(type, -resourceAmount, false);
    // The goods left the player: the site's record and the item file are written together.
    SaveProgress();

    engine::Transform* from = pawn && pawn->Skin() ? pawn->Skin()->CenterPoint() : (pawn ? pawn->transform() : transform());
    // Remembered so that goods landing after a stage change are not credited to a new stage that
    // asks for the same type.
    const int stage = currentStage;
    engine::Ref<Construction> self(this);
    auto arrived = [self, type, resourceAmount, stage] {
        Construction* c = self.Get();
        if (!c) return;
        Play(EconomySound::Kind::ConstructionTick, c->soundType);
        if (c->currentStage != stage) return;
        if (RequiredResource* r = c->FindCurrent(type)) r->Confirm(resourceAmount);
        if (ConstructionUI* ui = c->constructionUI.Get()) ui->UpdateRequirementsUI();
        c->CheckStage();
    };
    engine::GameObject* templateObject = resourceData->Pickup();
    PickupObject* prefab = templateObject ? templateObject->GetComponent<PickupObject>() : nullptr;
    PickupObject* object = prefab ? PoolManager::Spawn(prefab, 1, 1) : nullptr;
    if (!object) {
        // With no pickup to throw, the goods arrive within this call. That may end the stage and
        // rebuild the list, so `required` must not be used afterwards.
        arrived();
        return;
    }
    object->Initialize(Planet(), from->Position(), engine::Random::Rotation(), templateObject->transform()->LocalScale(), transform()->Parent(),
                       0.3f);
    // Away from the planet's surface at the starting point, or the source's own up without a
    // planet.
    const engine::Vector3 n = Planet() ? Planet()->GetNormal(from->Position()) : from->Up();
    const float y = engine::Random::Range(-45.0f, 45.0f);
    const engine::Vector3 toGib = (GibPoint()->Position() - from->Position()).Normalized();
    // Mixes a randomly turned normal, a lift along the normal and the way to the target.
    // Normalizing keeps the throw at 12 whatever the mix: a normal of (0, 1, 0) and a target along
    // (1, 0, 0) give (1, 1.7, 0) before it.
    const engine::Vector3 direction = (engine::Quaternion::Euler(0, y, 0) * n + n * 0.7f + toGib).Normalized();
    const engine::Vector3 torque = engine::Random::Rotation().EulerAngles() * 2.0f;
    Play(EconomySound::Kind::ResourceStream, soundType);
    engine::Ref<PickupObject> flying(object);
    engine::Ref<PickupObject> templateRef(prefab);
    engine::Ref<engine::Transform> target(GibPoint());
    // The flight has two legs: the free throw, whose end starts the pull to the gib point, and the
    // pull, whose end returns the pickup to its template's pool and confirms the goods.
    object->Throw(direction * 12.0f, torque, 0, 0, 0.6f, [flying, templateRef, target, arrived] {
        PickupObject* thrown = flying.Get();
        if (!thrown) return;
        thrown->Animate(target.Get(), 0.25f, &Curves::easeIn, false, false, [flying, templateRef, arrived] {
            if (PickupObject* landed = flying.Get()) PoolManager::Return(templateRef.Get(), landed);
            arrived();
        });
    });
}

// An empty list passes the loop, so a stage without requirements is complete at the first check.
void Construction::CheckStage() {
    for (const auto& [type, required] : currentResources)
        if (!required.Confirmed()) return;
    CompleteStage();
}

void Construction::CompleteStage() {
    if (currentStage >= StageCount()) return;
    interactionStreak = 0;
    // Closed before the stage moves on, so that Interact feeds nothing into the next stage while
    // the animation plays.
    interactionAvailable = false;
    currentStage += 1;
    engine::Animator* anim = animator.Get();
    if (anim) anim->SetInteger(AnimHash::STAGE, currentStage);
    // Has to follow the stage increase and precede the UI refresh and the save, which both read
    // the new list.
    BuildCurrentResources();
    if (ConstructionUI* ui = constructionUI.Get()) ui->UpdateRequirementsUI();
    if (stageCompleteEffects.Enabled())
        EffectManager::Spawn(stageCompleteEffects.Value(), transform()->Position(), transform()->Rotation(), true);
    SaveProgress();
    // Without a stage animation there is no event to end the stage: it ends at once.
    if (!Animated(anim) || !animatorEventHandler) {
        // After the last stage the construction is finished here; after an earlier one interaction
        // just opens again.
        if (currentStage >= StageCount()) CompleteConstruction();
        interactionAvailable = true;
    }
}

void Construction::CompleteConstruction() {
    if (completed) return;
    // Set before the coroutine starts, so a second call from an animation event or an entering
    // player starts no second sequence.
    completed = true;
    StartCoroutine(CompletionSequence(engine::Ref<Construction>(this)));
}

// Hides the marker, plays sound and effects, then after the authored delay raises the events,
// saves and may show an ad. It holds a Ref because the site may be destroyed while it waits.
engine::Routine Construction::CompletionSequence(engine::Ref<Construction> self) {
    Construction* c = self.Get();
    if (!c) co_return;
    engine::Animator* marker = c->interactableAnimator.Get();
    if (marker) {
        marker->SetTrigger(AnimHash::HIDE);
        marker->SetBool(AnimHash::VISIBLE, false);
    }
    AnimatorEventHandler* markerEvents = c->interactableAnimatorEventHandler.Get();
    // An animated marker is switched off only when its "Invisible" state event comes, so the hide
    // animation can be seen; otherwise it goes at once.
    if (Animated(marker) && markerEvents) {
        markerEvents->AddStateEvent("Invisible", [self] {
            if (Construction* x = self.Get())
                if (engine::GameObject* object = x->interactable.Get()) object->SetActive(false);
        }, 0, 0, true);
    } else if (engine::GameObject* object = c->interactable.Get()) {
        object->SetActive(false);
    }
    Play(EconomySound::Kind::ConstructionCompleted, c->soundType, c->gameObject());
    if (c->constructionCompleteEffects.Enabled())
        EffectManager::Spawn(c->constructionCompleteEffects.Value(), c->transform()->Position(), c->transform()->Rotation(), true);
    if (c->onComplete.eventDelay > 0) co_await engine::WaitForSeconds{c->onComplete.eventDelay};
    // The pointer from before the wait may be stale, so it is fetched again.
    c = self.Get();
    if (!c) co_return;
    // The extra sound is for sites whose animated part carries a refinery.
    if (AnimatorEventHandler* handler = c->animatorEventHandler.Get())
        if (handler->gameObject()->GetComponentInChildren<Refinery>(true)) Play(EconomySound::Kind::QuickTech, c->soundType);
    c->onComplete.action.Invoke();
    c->InvokeCompleted();
    // The completed record is written only after the delay and the events. Until then the save
    // holds the final stage without completion, which OnInteractionEnter can still finish.
    Save::GameData().CurrentLevelData()->CompleteConstruction(c->elementIndex, true);
    Save::ItemData().Save();
    if (!c->showInterstitial) co_return;
    co_await engine::WaitForSeconds{Remotes::Config().delayCompleteConstructionInterstitial};
    // From here on the construction is not touched, so no new lookup is needed after the second
    // wait.
    if (!Remotes::InterstitialAvailable(AD_INTERSTITIAL_CONSTRUCTION_COMPLETED)) co_return;
    // The ad break is chosen when it is enabled and none is running; in the other cases the
    // interstitial is shown directly.
    if (Remotes::Config().adBreakEnabled == 1 && !EconomyServices::AdBreakRunning())
        EconomyServices::ShowAdBreak(AD_INTERSTITIAL_CONSTRUCTION_COMPLETED);
    else
        Remotes::ShowInterstitial(AD_INTERSTITIAL_CONSTRUCTION_COMPLETED, {});
}

// A repeated call does nothing. The unlock is saved before CheckState activates the object.
void Construction::Unlock() {
    if (unlocked) return;
    unlocked = true;
    Save::GameData().CurrentLevelData()->UnlockConstruction(elementIndex, true);
    Save::ItemData().Save();
    CheckState();
}

// The order matters: the finished chunk is reported while the record still names it, then SetChunk
// moves to this object's name and the same getters describe the new one. The index counts from
// zero, so chunk 0 is reported as 1.
void Construction::TrackChunkCompleted() {
    auto record = Save::GameData().CurrentLevelData();
    Remotes::TrackChunkCompleted(record->GetCurrentChunkName(), record->CurrentChunk() + 1);
    record->SetChunk(gameObject()->name);
    Remotes::TrackChunkStarted(record->GetCurrentChunkName(), record->CurrentChunk() + 1);
}

#include "engine/assets/TypeRegistry.h"

constexpr auto ConstructionDelayedEvent::Fields() {
    using engine::Field;
    return engine::FieldList(Field("eventDelay", &ConstructionDelayedEvent::eventDelay),
                             Field("action", &ConstructionDelayedEvent::action));
}

// The base building's fields come first. Current stage, completion and booked amounts are not
// listed, since Initialize takes them from the save.
constexpr auto Construction::Fields() {
    using engine::Field;
    using C = Construction;
    return std::tuple_cat(
        Building::Fields(),
        engine::FieldList(Field("constructionUI", &C::constructionUI), Field("showInterstitial", &C::showInterstitial),
                          Field("unlockedInitially", &C::unlockedInitially),
                          Field("disableAnimatorOnCompleted", &C::disableAnimatorOnCompleted),
                          Field("interactableAnimator", &C::interactableAnimator),
                          Field("interactableAnimatorEventHandler", &C::interactableAnimatorEventHandler),
                          Field("stageInitial", &C::stageInitial), Field("stageRequirements", &C::stageRequirements),
                          Field("stageCompleteEffects", &C::stageCompleteEffects),
                          Field("constructionCompleteEffects", &C::constructionCompleteEffects), Field("soundType", &C::soundType),
                          Field("onComplete", &C::onComplete), Field("onCompleted", &C::onCompleted)));
}
QV_TYPE_FIELDS(Construction)
