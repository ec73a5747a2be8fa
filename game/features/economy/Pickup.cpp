/*
 * Runs a pile of goods in the level, from laying out pooled objects at its points to handing them
 * to the player who touches it. Initialize fills the pile from the save record or the authored
 * stacks, and deliveries enter through AddPickupObject; both end in AddStackObject, which groups
 * objects into stacks and saves. Contact leads to ExecutePickup, which credits the goods at once
 * and then throws the objects, whose callbacks finish later. The stacks, the object count, the
 * full and empty flags and the point cursor describe one state and must change together.
 */
#include "features/economy/Pickup.h"

#include "core/EffectManager.h"
#include "core/PoolManager.h"
#include "core/TrashManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/LevelAssetsData.h"
#include "core/save/Save.h"
#include "core/save/SaveFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/PickupObject.h"
#include "features/economy/PickupUI.h"
#include "foundation/AnimHash.h"
#include "foundation/Curves.h"
#include "foundation/Vibration.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnSkin.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives null for a null object or one without the component; TakePlaced then places nothing, so
// such a product adds no stack during layout.
PickupObject* TemplateOf(engine::GameObject* pickup) { return pickup ? pickup->GetComponent<PickupObject>() : nullptr; }

// Leaves every other field at its default, so coords is null and the sound plays at the manager.
void Play(EconomySound::Kind kind) {
    EconomySound sound;
    sound.kind = kind;
    EconomyServices::Sound(sound);
}

}  // namespace

void Pickup::OnEnable() {
    // A finished pile that is switched on again turns itself off here, and the base call still
    // follows.
    if (completed) gameObject()->SetActive(false);
    LevelElementBehaviour::OnEnable();
}

void Pickup::Initialize(::Level* owner) {
    LevelElementBehaviour::Initialize(owner);
    // Stays false while the pile is laid out; the early return for a finished pile leaves it
    // false.
    SetInitialized(false);
    planet = engine::Ref<::Planet>(owner ? owner->Planet() : nullptr);
    auto record = Save::GameData().CurrentLevelData()->GetPickupSaveData(elementIndex);
    // A pad that is not completable keeps what was delivered to it and not yet collected.
    const bool restore = record->Completed() || (!completable && !record->PickupObjects().empty());
    // Loading a finished pile repeats only onCompleted, so whatever depends on that event is
    // restored. onComplete belongs to the live moment in OnFirstStackArrived.
    if (record->Completed() && completable) {
        completed = true;
        onCompleted.Invoke();
        TrashManager::Trash(gameObject(), true);
        return;
    }
    if (restore) {
        const ::LevelAssetsData* catalogue = AssetManager::I() ? AssetManager::I()->LevelAssetsData() : nullptr;
        const AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
        // The saved entries, copied: laying them out writes the record again.
        const auto saved = record->PickupObjects();
        // A pad that is not completable and was emptied also comes here, since its record is
        // marked completed. It then starts with what the record holds and not with the authored
        // stacks; an entry with amount 0 lays out nothing.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            const auto& entry = **it;
            if (!entry.ResourceKey().empty()) {
                ::ResourceData* data = catalogue ? catalogue->GetResourceData(entry.ResourceKey()) : nullptr;
                // An entry whose key is no longer in the catalogue is logged and skipped, so the
                // remaining entries still load.
                if (!data) {
                    engine::Debug::LogWarning("Pickup " + std::to_string(elementIndex) + ": unknown saved resource " + entry.ResourceKey());
                    continue;
                }
                LayOutResource(data, TemplateOf(data->Pickup()), entry.Amount());
            } else if (!entry.ToolKey().empty() && entry.Amount() > 0) {
                ::ToolData* data = assets ? assets->GetToolData(entry.ToolKey()) : nullptr;
                if (!data) {
                    engine::Debug::LogWarning("Pickup " + std::to_string(elementIndex) + ": unknown saved tool " + entry.ToolKey());
                    continue;
                }
                LayOutTool(data, TemplateOf(data->Pickup()));
            }
        }
    } else {
        // A completable pile that was not collected is built from the authored stacks each time,
        // even when its record holds entries.
        for (const PickupObjectData& stack : pickupObjects) {
            if (stack.resourceData)
                LayOutResource(stack.resourceData.Get(), stack.pickupPrefab.Get(), stack.pickupAmount);
            else if (stack.toolData)
                LayOutTool(stack.toolData.Get(), stack.pickupPrefab.Get());
        }
    }
    // Follows the layout, so the stacks are already in place when the panel is set up.
    if (PickupUI* ui = UI()) ui->Initialize(this);
    SwapColliders(false);
    if (completable)
        if (AnimatorEventHandler* handler = animatorEventHandler.Get()) {
            // The handler may outlive the pile, so the callback holds a Ref and checks it instead
            // of capturing this.
            engine::Ref<Pickup> self(this);
            handler->AddCustomEvent("Completed", [self] {
                if (Pickup* pile = self.Get()) TrashManager::Trash(pile->gameObject(), true);
            });
        }
    // The animator rests until a pawn enters; OnInteractionEnter switches it on.
    if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
    SetInitialized(true);
}

// Spawns one object and puts it at the next point. The null checks come before GetPickupPoint,
// because each call there moves the cursor or uses up a random point.
PickupObject* Pickup::TakePlaced(PickupObject* prefab) {
    if (!prefab) return nullptr;
    PickupObject* object = PoolManager::Spawn(prefab, 1, 1);
    if (!object) return nullptr;
    engine::Transform* point = GetPickupPoint();
    object->transform()->SetPositionAndRotation(point->Position(), point->Rotation());
    object->transform()->SetLocalScale(point->LocalScale());
    object->transform()->SetParent(transform(), true);
    return object;
}

// Spreads an amount over as many objects as there are points, but never more objects than units.
// With no points or an amount of 0 or less, nothing is placed.
void Pickup::LayOutResource(::ResourceData* resourceData, PickupObject* prefab, int amount) {
    const int points = static_cast<int>(pickupPoints.size());
    const int n = std::min(points, amount);
    if (n <= 0) return;
    // Rounded up so that the shares cover the amount: 10 units on 4 points give per = 3 and shares
    // of 3, 3, 3 and 1.
    const int per = static_cast<int>(std::ceil(static_cast<double>(amount) / n));
    for (int i = 1; i <= n; ++i) {
        PickupObject* object = TakePlaced(prefab);
        if (!object) return;
        // The clamp at 0 matters when rounding up uses the amount early: 5 units on 4 points give
        // 2, 2, 1 and 0, where the last would otherwise be -1. The shares still add up to 5.
        AddPickupObject(resourceData, object, std::max(0, std::min(per, amount - per * (i - 1))));
    }
}

void Pickup::LayOutTool(::ToolData* toolData, PickupObject* prefab) {
    if (PickupObject* object = TakePlaced(prefab)) AddPickupObject(toolData, object, 1);
}

// Passes the object on by what the product holds; a product with neither a resource nor a tool
// leaves the object untouched and unstored.
void Pickup::AddPickupObject(ProductData* productData, PickupObject* pickupObject, int amount) {
    if (!productData) return;
    if (productData->ResourceData()) AddPickupObject(productData->ResourceData(), pickupObject, amount);
    if (productData->ToolData()) AddPickupObject(productData->ToolData(), pickupObject, amount);
}

void Pickup::AddPickupObject(ToolData* toolData, PickupObject* pickupObject, int amount) { AddStackObject(toolData, pickupObject, amount); }

void Pickup::AddPickupObject(ResourceData* resourceData, PickupObject* pickupObject, int amount) {
    AddStackObject(resourceData, pickupObject, amount);
}

// Books one object and its units into the pile. Objects are limited by the number of points but
// units are not: once the pile is full, the object goes back to its pool while its amount still
// counts.
template <class Data>
void Pickup::AddStackObject(Data* data, PickupObject* pickupObject, int amount) {
    if (!data) return;
    PickupObject* prefab = TemplateOf(data->Pickup());
    empty = false;
    // Counts objects handed in, not units, and includes those returned because the pile was full.
    pickupAmountTotal += 1;
    // Stacks are matched by template, and a collected stack stays in the list with amount 0, so a
    // later delivery of the same kind refills it.
    auto stack = std::find_if(pickups.begin(), pickups.end(), [prefab](const PickupObjectData& s) { return s.pickupPrefab.Get() == prefab; });
    if (stack != pickups.end()) {
        if (full)
            PoolManager::Return(prefab, pickupObject);
        else
            stack->pickupObjects.emplace_back(pickupObject);
        stack->pickupAmount += amount;
    } else {
        std::vector<engine::Ref<PickupObject>> objects;
        if (full)
            PoolManager::Return(prefab, pickupObject);
        else
            objects.emplace_back(pickupObject);
        pickups.emplace_back(data, std::move(objects), amount);
    }
    // Set after the object is stored, so with 4 points the fourth is still kept and the fifth is
    // the first to be returned.
    full = pickupAmountTotal >= static_cast<int>(pickupPoints.size());
    SavePickups(false);
}

// Writes the whole pile, not a change to it, so it has to follow every edit of the stacks.
void Pickup::SavePickups(bool markCompleted) {
    Save::GameData().CurrentLevelData()->SetPickupData(elementIndex, pickups, markCompleted);
}

// Picks the next place by the point type and advances the state behind it. For 3 points, Looping
// gives 0, 1, 2, 0, and LoopingThenLast gives 0, 1, 2, 2. Without points, or where a point is
// gone, the pile's own transform serves.
engine::Transform* Pickup::GetPickupPoint() {
    const int count = static_cast<int>(pickupPoints.size());
    if (count == 0) return transform();
    auto at = [this](int i) {
        engine::Transform* point = pickupPoints[static_cast<std::size_t>(i)].Get();
        return point ? point : transform();
    };
    switch (pickupPointType) {
        case PickupPointType::Looping: return at(currentPickupPoint++ % count);
        case PickupPointType::LoopingThenRandom:
            // Falls out of the switch once each point has been used in order, and continues with
            // the random draw below.
            if (currentPickupPoint < count) return at(currentPickupPoint++);
            break;
        case PickupPointType::LoopingThenLast:
            if (currentPickupPoint < count) return at(currentPickupPoint++);
            return at(count - 1);
        default: break;
    }
    // Random draws take points out of a working copy that is refilled only when empty, so no entry
    // repeats within a round.
    if (availablePickupPoints.empty()) availablePickupPoints = pickupPoints;
    const int index = engine::Random::Range(0, static_cast<int>(availablePickupPoints.size()));
    engine::Transform* point = availablePickupPoints[static_cast<std::size_t>(index)].Get();
    availablePickupPoints.erase(availablePickupPoints.begin() + index);
    return point ? point : transform();
}

// Keeps the two colliders in opposite states: one for a pile waiting for contact, the other while
// a pawn is in contact.
void Pickup::SwapColliders(bool activeCollider) {
    if (engine::Collider* c = interactionInactiveCollider.Get()) c->SetEnabled(!activeCollider);
    if (engine::Collider* c = interactionActiveCollider.Get()) c->SetEnabled(activeCollider);
}

void Pickup::OnLateUpdate(float) {
    if (!billboard.Enabled()) return;
    engine::Transform* board = billboard.Value().Get();
    if (!board) return;
    if (billboardLookAt) {
        // Copies the camera's rotation, so the board lies parallel to the view instead of turning
        // toward the camera's position.
        board->SetRotation(EconomyServices::WorldCameraRotation());
        return;
    }
    engine::Camera* camera = WorldServices::WorldCamera();
    if (!camera) return;
    const engine::Vector3 up = transform()->Up();
    // Dropping the part along the pile's up axis makes the board turn only around that axis,
    // however high the camera is.
    const engine::Vector3 toCamera = engine::Vector3::ProjectOnPlane(camera->transform()->Position() - transform()->Position(), up);
    // The fixed tilt is the right-hand factor, so it applies in the board's own frame; swapping
    // the factors would tilt around a world axis.
    board->SetRotation(engine::Quaternion::LookRotation(toCamera, up) * engine::Quaternion::Euler(-90, 0, 0));
}

// Any pawn swaps the colliders and wakes the animator, but only the player collects. A pile for an
// ad shows its buttons instead of giving the goods; without a panel it is collected like the
// others.
void Pickup::OnInteractionEnter(Pawn* pawn) {
    if (completed || !pawn) return;
    SwapColliders(true);
    if (engine::Animator* anim = animator.Get()) anim->SetEnabled(true);
    if (!pawn->IsPlayer()) return;
    if (forAd && UI()) {
        Play(EconomySound::Kind::PopUp);
        UI()->ToggleButtons(true, false);
    } else {
        ExecutePickup(pawn);
    }
}

// Repeats while the player stands in the pile, so goods delivered meanwhile are collected too.
// ExecutePickup returns at once when the pile is empty.
void Pickup::OnInteractionStay(Pawn* pawn) {
    if (completed || !pawn || !pawn->IsPlayer()) return;
    if (forAd && UI())
        UI()->ToggleButtons(true, false);
    else
        ExecutePickup(pawn);
}

void Pickup::OnInteractionExit(Pawn* pawn) {
    // A completed pile must keep its animator running after the player leaves, or the
    // disappearance could not play to its "Completed" event.
    if (completed) return;
    SwapColliders(false);
    if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
    if (pawn && pawn->IsPlayer() && forAd && UI()) {
        Play(EconomySound::Kind::PopUpHide);
        UI()->ToggleButtons(false, false);
    }
}

// Credits and saves everything now, and leaves only the show to the callbacks: a pawn or pile that
// vanishes during the flights loses no goods. The batch lives until the method returns, so it
// spans the item credits and the closing SavePickups.
void Pickup::ExecutePickup(Pawn* pawn) {
    if (empty || !pawn) return;
    // The emptied pile reaches the game file before its goods reach the item file: a kill between
    // the two never hands the pile out twice.
    SaveFile::Batch batch;
    if (pickupAmountTotal > 1) {
        Play(EconomySound::Kind::GibStack);
    } else {
        EconomySound sound;
        sound.kind = EconomySound::Kind::GibStackSingle;
        EconomyServices::Sound(sound);
    }
    Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::MediumImpact, false);
    // The flights end after this method has returned, so the callbacks hold Refs and look each
    // object up again.
    engine::Ref<engine::Transform> target(pawn->Skin() ? pawn->Skin()->CenterPoint() : pawn->transform());
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    engine::Ref<Pawn> holder(pawn);
    engine::Ref<Pickup> self(this);
    for (int s = static_cast<int>(pickups.size()) - 1; s >= 0; --s) {
        PickupObjectData& stack = pickups[static_cast<std::size_t>(s)];
        // Read before the stack is zeroed; the callbacks and the popup use this copy. Each object
        // of a stack therefore reports the stack's whole amount in its drop sound.
        const int amount = stack.pickupAmount;
        ::ResourceData* resource = stack.resourceData.Get();
        ::ToolData* tool = stack.toolData.Get();
        if (amount > 0) {
            if (resource)
                Save::ItemData().AddResource(resource->Type(), amount, true);
            else if (tool)
                Save::ItemData().UnlockTool(tool->Key(), tool->Type(), true, true);
            stack.pickupAmount = 0;
        }
        engine::Ref<PickupObject> prefab = stack.pickupPrefab;
        engine::Ref<::ResourceData> resourceRef(resource);
        engine::Ref<::ToolData> toolRef(tool);
        // Running backward keeps the lower indices valid while entries are erased.
        for (int o = static_cast<int>(stack.pickupObjects.size()) - 1; o >= 0; --o) {
            PickupObject* object = stack.pickupObjects[static_cast<std::size_t>(o)].Get();
            stack.pickupObjects.erase(stack.pickupObjects.begin() + o);
            if (!object) continue;
            object->Initialize(pawn->GetPlanet());
            const float x = engine::Random::Range(-1.0f, 1.0f);
            const float z = engine::Random::Range(-1.0f, 1.0f);
            // The sideways parts lie within -1 and 1 against 3 upward, so objects fly mostly along
            // the pile's up axis. Normalizing fixes the strength at 12: for x = z = 1 about 10.9
            // goes up and 3.6 along each side.
            const engine::Vector3 force = transform()->TransformDirection({x, 3, z}).Normalized() * 12.0f;
            const engine::Vector3 torque = engine::Random::Rotation().EulerAngles() * 1.5f;
            // Both loops count down, so this marks the last object launched. Only its arrival
            // calls OnFirstStackArrived, which keeps a large pile from firing the events once per
            // object.
            const bool firstOfFirst = s == 0 && o == 0;
            engine::Ref<PickupObject> flying(object);
            object->Throw(force, torque, 0, 0, 0.6f, [=] {
                PickupObject* thrown = flying.Get();
                if (!thrown) return;
                thrown->Animate(target.Get(), 0.25f, &Curves::easeIn, false, false, [=] {
                    if (resourceRef) {
                        EconomySound sound;
                        sound.kind = EconomySound::Kind::GibDrop;
                        sound.resource = resourceRef->Type();
                        sound.amount = amount;
                        EconomyServices::Sound(sound);
                    } else if (toolRef) {
                        if (Pawn* taker = holder.Get()) {
                            // The tool was unlocked in the save above, but the pawn holds it, and
                            // gets full health, only when the object reaches it.
                            if (PawnInventory* inventory = taker->Inventory()) inventory->SetTool(toolRef.Get());
                            if (PawnHealth* health = taker->Health()) health->SetFullHealth();
                        }
                    }
                    // Runs whether or not the pawn or the pile still exists, so the object returns
                    // to its pool either way.
                    if (PickupObject* arrived = flying.Get()) PoolManager::Return(prefab.Get(), arrived);
                    if (firstOfFirst)
                        if (Pickup* pile = self.Get()) pile->OnFirstStackArrived();
                });
            });
        }
        if (amount > 0 && assets) {
            std::string text;
            if (tool)
                text = "+<sprite=\"" + tool->SpriteAsset() + "Overlay\" index=0>";
            else if (resource)
                text = GainText(amount, resource->SpriteAsset());
            // Stack 0 shows its popup 1 unit up, stack 1 at 2 units, and so on, which keeps the
            // texts apart.
            ShowPooledPopup(assets->WorldInfoPopupPrefab(), text, {},
                            transform()->Position() + engine::Vector3::Up() * static_cast<float>(s + 1));
        }
    }
    full = false;
    empty = true;
    pickupAmountTotal = 0;
    // Later deliveries start again at the first point. The random draw's working copy is not reset
    // and continues its round.
    currentPickupPoint = 0;
    SavePickups(true);
    if (completable) {
        // Set while objects are still in the air: it blocks further contact at once, and
        // OnFirstStackArrived reads it on arrival.
        completed = true;
        if (PickupUI* ui = UI()) {
            ui->ToggleProducts(false, false);
            ui->ToggleButtons(false, false);
        }
    }
}

// onPickup fires for a reusable pad as well; everything after the check retires a completable
// pile. With a controller, the trigger's animation leads to the "Completed" handler from
// Initialize, which trashes the pile.
void Pickup::OnFirstStackArrived() {
    onPickup.Invoke();
    if (!completed) return;
    if (engine::Animator* disappear = animator.Get()) disappear->SetTrigger(AnimHash::DISAPPEAR);
    if (completeEffects.Enabled())
        EffectManager::Spawn(completeEffects.Value(), transform()->Position(), transform()->Rotation(), transform()->Parent() != nullptr);
    onComplete.Invoke();
    onCompleted.Invoke();
    // Without a disappearance animation there is no "Completed" event to park the pile.
    engine::Animator* anim = animator.Get();
    if (!anim || !anim->HasController()) TrashManager::Trash(gameObject(), true);
}

#include "engine/assets/TypeRegistry.h"

// The return type is deduced, so this definition must stand before the macro below that uses it.
constexpr auto Pickup::Fields() {
    using engine::Field;
    using P = Pickup;
    // Binds authored names to members; the strings must match existing documents. Runtime state
    // such as the stacks and the completed flag is left out, since Initialize rebuilds it from the
    // save record.
    return engine::FieldList(
        Field("elementIndex", &P::elementIndex), Field("pickupObjects", &P::pickupObjects), Field("pickupUI", &P::pickupUI),
        Field("completable", &P::completable), Field("forAd", &P::forAd), Field("pickupPointType", &P::pickupPointType),
        Field("pickupPoints", &P::pickupPoints), Field("billboard", &P::billboard), Field("billboardLookAt", &P::billboardLookAt),
        Field("animator", &P::animator), Field("animatorEventHandler", &P::animatorEventHandler),
        Field("interactionInactiveCollider", &P::interactionInactiveCollider),
        Field("interactionActiveCollider", &P::interactionActiveCollider), Field("completeEffects", &P::completeEffects),
        Field("onPickup", &P::onPickup), Field("onComplete", &P::onComplete), Field("onCompleted", &P::onCompleted));
}
QV_TYPE_FIELDS(Pickup)
