#pragma once
// A loot pile: resources and tools laid out on authored points. A player walking in collects
// everything at once (booked in the item save at that moment, the objects fly to the player); a
// `forAd` pile only through a rewarded ad offered by its UI. A `completable` pile is gone for good
// once collected; one that is not stays and can be filled again (a refinery's output pad). Its
// contents are written to the level save on every change.

#include "core/Effect.h"
#include "core/assets/ProductData.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/physics/Collider.h"
#include "features/economy/PickupObjectData.h"
#include "foundation/AnimatorEventHandler.h"
#include "foundation/Optional.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/IInteractable.h"
#include "world/level/ISavableElement.h"
#include "world/level/LevelElementBehaviour.h"
#include "world/pawns/IActionTarget.h"

#include <cstdint>
#include <vector>

class PickupObject;
class PickupUI;
class Planet;

class Pickup : public LevelElementBehaviour, public ISavableElement, public IInteractable, public IActionTarget {
public:
    enum class PickupPointType : std::int32_t { Random = 0, Looping = 1, LoopingThenRandom = 2, LoopingThenLast = 3 };

    // Authored.
    int elementIndex = 0;
    std::vector<PickupObjectData> pickupObjects;
    Optional<engine::Ref<PickupUI>> pickupUI;
    bool completable = false;
    bool forAd = false;
    PickupPointType pickupPointType = PickupPointType::Random;
    std::vector<engine::Ref<engine::Transform>> pickupPoints;
    Optional<engine::Ref<engine::Transform>> billboard;
    bool billboardLookAt = true;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    engine::Ref<engine::Collider> interactionInactiveCollider;
    engine::Ref<engine::Collider> interactionActiveCollider;
    Optional<std::vector<Effect>> completeEffects;
    AuthoredEvent onPickup;
    AuthoredEvent onComplete;
    AuthoredEvent onCompleted;

    // Shared by the interfaces.
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnEnable() override;
    void Initialize(::Level* level) override;
    // The billboard.
    void OnLateUpdate(float deltaTime) override;

    void OnInteractionEnter(Pawn* pawn) override;
    void OnInteractionStay(Pawn* pawn) override;
    void OnInteractionExit(Pawn* pawn) override;
    // Books every stack into the item save and throws the objects to the pawn.
    void ExecutePickup(Pawn* pawn);

    // The product's resource data, then its tool data, each when present.
    void AddPickupObject(ProductData* productData, PickupObject* pickupObject, int amount);
    void AddPickupObject(ToolData* toolData, PickupObject* pickupObject, int amount);
    void AddPickupObject(ResourceData* resourceData, PickupObject* pickupObject, int amount);
    // The transform where the next object goes.
    engine::Transform* GetPickupPoint();

    int ElementIndex() const override { return elementIndex; }
    void SetElementIndex(int index) override { elementIndex = index; }

    ActionTargetKind TargetKind() const override { return ActionTargetKind::Pickup; }

    const std::vector<PickupObjectData>& Pickups() const { return pickups; }
    bool Full() const { return full; }
    bool Empty() const { return empty; }
    bool Completed() const { return completed; }
    int PickupAmountTotal() const { return pickupAmountTotal; }
    PickupUI* UI() const { return pickupUI.Enabled() ? pickupUI.Value().Get() : nullptr; }

    static constexpr auto Fields();  // listed in Pickup.cpp
    using FieldsInSource = void;

private:
    template <class Data>
    void AddStackObject(Data* data, PickupObject* pickupObject, int amount);
    void LayOutResource(::ResourceData* resourceData, PickupObject* prefab, int amount);
    void LayOutTool(::ToolData* toolData, PickupObject* prefab);
    PickupObject* TakePlaced(PickupObject* prefab);
    void SwapColliders(bool active);
    void SavePickups(bool markCompleted);
    void OnFirstStackArrived();

    engine::Ref<::Planet> planet;
    bool completed = false;
    int pickupAmountTotal = 0;
    int currentPickupPoint = 0;
    std::vector<engine::Ref<engine::Transform>> availablePickupPoints;
    std::vector<PickupObjectData> pickups;
    bool full = false;
    bool empty = true;
};
