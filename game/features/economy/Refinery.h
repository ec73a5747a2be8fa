#pragma once
// A station that takes a price in resources and gives products (resources, tools, armor, rafts).
// Prices and products come in tiers; the game save keeps one tier counter per refinery type, and
// every order (booked when it is paid) moves it up by one. With a queue, an order becomes queued
// units that come out one per loop of the refining animation and also while the game is closed
// (offline refining, computed from the saved time of the last unit out); without one it delivers
// at once. Products go straight into the item save, or onto an output pad.

#include "core/assets/ProductInfo.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/physics/Collider.h"
#include "features/economy/Building.h"
#include "features/economy/RefineryData.h"
#include "features/economy/ResourceInfo.h"
#include "features/economy/ResourceType.h"
#include "foundation/Optional.h"
#include "world/level/AuthoredEvent.h"

#include <span>
#include <vector>

class Construction;
class Pickup;
class RefineryUI;

class Refinery : public Building {
public:
    // Authored.
    engine::Ref<::RefineryData> refineryData;
    engine::Ref<RefineryUI> refineryUI;
    int maxTier = 1;
    Optional<engine::Ref<Pickup>> pickup;  // output pad
    Optional<engine::Ref<Construction>> connectedConstruction;
    engine::Ref<engine::Transform> refinedGibPoint;
    engine::Ref<engine::Collider> interactionInactiveCollider;
    engine::Ref<engine::Collider> interactionActiveCollider;
    AuthoredEvent onRefined;
    AuthoredEvent onRefinedForAd;

    void Initialize(::Level* level) override;
    void OnInteractionEnter(Pawn* pawn) override;
    void OnInteractionExit(Pawn* pawn) override;

    // Pays `amount` times the price and places an order of `amount` units (booked at once).
    void Refine(Pawn* pawn, std::span<const ResourceInfo> resources, int amount);
    // Gives `products` `amount` times.
    void Refined(std::span<const ProductInfo> products, int amount, bool dequeue, bool forAd, bool updateAmountQueued);

    // Offline refining: how many queued units came out since the last one (by the saved time), and
    // handing them out.
    void CalculateIdleRefineAmount(bool force);
    void CollectIdleRefine();

    // IActionTarget
    ActionTargetKind TargetKind() const override { return ActionTargetKind::Refinery; }
    bool TargetActive() const override { return active; }

    ::RefineryData* RefineryData() const { return refineryData.Get(); }
    RefineryUI* UI() const { return refineryUI.Get(); }
    int MaxTier() const { return maxTier; }
    bool Active() const { return active; }
    int AmountQueued() const { return amountQueued; }
    int CurrentlyRefinedTier() const { return currentlyRefinedTier; }
    bool UseSmartRewardLogic() const { return useSmartRewardLogic; }
    bool Interacting() const { return interacting; }
    int IdleRefinedAmount() const { return idleRefinedAmount; }
    bool Refining() const { return refiningRoutine.IsRunning(); }
    Pickup* OutputPad() const { return pickup.Enabled() ? pickup.Value().Get() : nullptr; }
    engine::Transform* RefinedGibPoint() const { return refinedGibPoint ? refinedGibPoint.Get() : GibPoint(); }
    const std::vector<ResourceType>& CurrentRequirementResourceTypes() const { return currentRequirementResourceTypes; }
    const std::vector<ResourceType>& CurrentProductResourceTypes() const { return currentProductResourceTypes; }

    // The first current product's amount (0 when none).
    int FirstCurrentProductAmount() const;

    static constexpr auto Fields();  // listed in Refinery.cpp
    using FieldsInSource = void;

private:
    void Activate();
    // Enqueues or delivers the paid order.
    void StartOrder(int amount);
    // One unit came out of the refining animation.
    void OnRefinedEvent();
    void SetAmountOnUI();
    void ActiveResourcesEvent(bool onEnter);
    void SwapColliders(bool active);
    void UpdateCurrentRequirementResourceTypes();
    void UpdateCurrentProductResourceTypes();
    void RefreshUI();
    void DeliverProduct(const ProductInfo& product, int total, int index);
    static engine::Routine RefiningSequence(engine::Ref<Refinery> self);
    void StartRefining();

    bool interacting = false;
    bool active = false;
    int idleRefinedAmount = 0;
    int amountQueued = 0;
    int currentlyRefinedTier = 0;
    bool useSmartRewardLogic = false;
    engine::Coroutine refiningRoutine;
    std::vector<ResourceType> currentRequirementResourceTypes;
    std::vector<ResourceType> currentProductResourceTypes;
    std::vector<engine::Subscription> listeners;
};
