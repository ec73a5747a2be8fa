/*
 * Turns paid orders into products, at once or through a queue of units kept in the level save.
 * Refine takes the price and StartOrder queues the order; RefiningSequence keeps the work going,
 * and a finished unit passes through OnRefinedEvent and Refined to DeliverProduct. For time away,
 * CalculateIdleRefineAmount splits the saved queue into finished and remaining units and
 * CollectIdleRefine delivers the finished ones. amountQueued counts the remaining units, so
 * Initialize calculates it before Activate, which resumes the work from it.
 */
#include "features/economy/Refinery.h"

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/LevelAssetsData.h"
#include "core/remote/Remotes.h"
#include "core/save/LocalClock.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "features/economy/ArmorData.h"
#include "features/economy/Construction.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/Pickup.h"
#include "features/economy/PickupObject.h"
#include "features/economy/RefineryUI.h"
#include "features/vehicles/MountableRefineryUI.h"
#include "features/vehicles/MountableSpawner.h"
#include "foundation/AnimHash.h"
#include "foundation/Curves.h"
#include "foundation/Vibration.h"
#include "world/level/Level.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/Player.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fmt/format.h>

namespace {

// RefiningSequence shows progress once the animator is in the state of this name, so the
// controller's state has to match it.
const char* const REFINE_STATE = "Refine";

PickupObject* TemplateOf(engine::GameObject* pickup) { return pickup ? pickup->GetComponent<PickupObject>() : nullptr; }

template <class Signal>
void Listen(std::vector<engine::Subscription>& listeners, Signal* signal, std::function<void()> handler) {
    if (signal) listeners.push_back(signal->Subscribe(std::move(handler)));
}

void Play(EconomySound sound) { EconomyServices::Sound(sound); }

}  // namespace

int Refinery::FirstCurrentProductAmount() const {
    const auto* products = refineryData ? refineryData->GetProductsCurrent() : nullptr;
    return products && !products->empty() ? products->front().amount : 0;
}

void Refinery::SetAmountOnUI() {
    // Counts products, not units: 3 queued units of 5 products show 15.
    if (RefineryUI* ui = refineryUI.Get()) ui->SetAmount(amountQueued * FirstCurrentProductAmount());
}

void Refinery::RefreshUI() {
    if (RefineryUI* ui = refineryUI.Get()) {
        ui->UpdateProducts();
        ui->UpdateButtons();
    }
}

void Refinery::Initialize(::Level* owner) {
    Building::Initialize(owner);
    // Handlers capture this reference and look the refinery up when called, so a signal arriving
    // after its destruction does nothing.
    engine::Ref<Refinery> self(this);
    auto refresh = [self] {
        if (Refinery* r = self.Get()) r->RefreshUI();
    };
    // Calculation comes first because collection hands out the amount it leaves in
    // idleRefinedAmount. Before the game has started both return at once.
    auto idle = [self] {
        if (Refinery* r = self.Get()) {
            r->CalculateIdleRefineAmount(false);
            r->CollectIdleRefine();
        }
    };
    EventManager::GameEvents& events = EventManager::Events();
    Listen(listeners, &events.OnAppUnPaused(), idle);
    Listen(listeners, &events.OnGameUnPaused(), idle);
    if (refineryData) {
        // The price types of the whole tier list are gathered, since the current tier rises during
        // play, and each type once, so that one change refreshes the UI once.
        std::vector<ResourceType> priced;
        for (const ResourceCollections& tier : refineryData->RefineryTiers().RequirementTiers())
            for (const ResourceCollection& set : tier.resourceCollections)
                for (const ResourceInfo& entry : set.resources)
                    if (entry.resourceData && std::find(priced.begin(), priced.end(), entry.resourceData->Type()) == priced.end())
                        priced.push_back(entry.resourceData->Type());
        for (ResourceType type : priced) Listen(listeners, events.RefreshResources()[static_cast<std::size_t>(type)].get(), refresh);
    }
    // Forced, as the game may not have started yet. This splits the saved queue before Activate
    // reads amountQueued; delivery waits for the end of the start sequence.
    CalculateIdleRefineAmount(true);
    if (RefineryUI* ui = refineryUI.Get()) ui->Initialize(this);
    Construction* construction = connectedConstruction.Enabled() ? connectedConstruction.Value().Get() : nullptr;
    // A refinery tied to an unfinished construction keeps its interactable off until that
    // completes.
    if (!construction || construction->Completed()) {
        Activate();
    } else {
        if (interactable) interactable->SetActive(false);
        listeners.push_back(construction->OnCompleted().Subscribe([self] {
            if (Refinery* r = self.Get()) r->Activate();
        }));
    }
    SwapColliders(false);
    UpdateCurrentRequirementResourceTypes();
    UpdateCurrentProductResourceTypes();
    SetInitialized(true);
    useSmartRewardLogic = refineryData && refineryData->CanUseSmartRewardLogic() && Remotes::Config().refineriesSmartRewardSystem == 1;
}

void Refinery::Activate() {
    // A second run would subscribe the handlers again and double their effect.
    if (active) return;
    active = true;
    if (interactable) interactable->SetActive(true);
    engine::Ref<Refinery> self(this);
    auto refresh = [self] {
        if (Refinery* r = self.Get()) r->RefreshUI();
    };
    EventManager::GameEvents& events = EventManager::Events();
    if (RefineryUI* ui = refineryUI.Get()) {
        ui->UpdateProducts();
        ui->UpdateButtons();
        ui->ToggleProducts(true, false);
        if (refineryData && refineryData->ToolType() != ToolType::None)
            Listen(listeners, events.RefreshTools()[static_cast<std::size_t>(refineryData->ToolType())].get(), refresh);
        if (refineryData)
            for (ArmorType type : refineryData->ArmorTypes())
                Listen(listeners, events.RefreshArmors()[static_cast<std::size_t>(type)].get(), refresh);
    }
    // Units finished while away are handed out here, because CollectIdleRefine gives nothing
    // before the game has started.
    Listen(listeners, &events.StartGameSequenceFinished(), [self] {
        if (Refinery* r = self.Get()) r->CollectIdleRefine();
    });
    if (AnimatorEventHandler* handler = animatorEventHandler.Get()) {
        handler->ResetEvents();
        // With an animator this event is what releases a unit; RefiningSequence then just shows
        // the progress.
        handler->AddCustomEvent("Refined", [self] {
            if (Refinery* r = self.Get()) r->OnRefinedEvent();
        });
        handler->AddCustomEvent("TraderAction", [] {
            EconomySound sound;
            sound.kind = EconomySound::Kind::TraderAction;
            Play(sound);
        });
        handler->AddCustomEvent("ActionSound", [self] {
            Refinery* r = self.Get();
            // Silent while nothing is queued, and without a construction there is no sound type to
            // play.
            if (!r || r->amountQueued <= 0 || !r->connectedConstruction.Enabled()) return;
            const Construction* construction = r->connectedConstruction.Value().Get();
            if (!construction) return;
            EconomySound sound;
            sound.kind = EconomySound::Kind::ConstructionAction;
            sound.constructionType = construction->SoundType();
            sound.coords = r->gameObject();
            Play(sound);
        });
    }
    // Resumes a queue left from an earlier session, or one that was waiting for the construction.
    if (amountQueued > 0 && !refiningRoutine) {
        SetAmountOnUI();
        StartRefining();
    }
}

// The two colliders take turns: the active one is enabled while a pawn is inside, the inactive one
// otherwise.
void Refinery::SwapColliders(bool activeCollider) {
    if (engine::Collider* c = interactionInactiveCollider.Get()) c->SetEnabled(!activeCollider);
    if (engine::Collider* c = interactionActiveCollider.Get()) c->SetEnabled(activeCollider);
}

void Refinery::OnInteractionEnter(Pawn*) {
    if (!active) return;
    interacting = true;
    SwapColliders(true);
    if (RefineryUI* ui = refineryUI.Get()) {
        // Where refining locks the buttons, the panel shows one or the other: the buttons while
        // the queue is empty, the products while units are in work. Otherwise both show.
        if (!refineryData || !refineryData->RefiningDisablesButtons()) {
            ui->ToggleProducts(true, false);
            ui->ToggleButtons(true, false);
        } else if (amountQueued <= 0) {
            ui->ToggleProducts(false, false);
            ui->ToggleButtons(true, false);
        } else {
            ui->ToggleProducts(true, false);
            ui->ToggleButtons(false, false);
        }
    }
    ActiveResourcesEvent(true);
}

void Refinery::OnInteractionExit(Pawn*) {
    interacting = false;
    SwapColliders(false);
    if (RefineryUI* ui = refineryUI.Get()) {
        ui->ToggleProducts(true, false);
        ui->ToggleButtons(false, false);
    }
    ActiveResourcesEvent(false);
}

// A type that is both price and product appears twice, as the two lists are free of duplicates
// only within themselves.
void Refinery::ActiveResourcesEvent(bool onEnter) {
    EventManager::Events().OnRefineryInteractionChanged().Invoke(onEnter);
    std::vector<ResourceType> types = currentRequirementResourceTypes;
    types.insert(types.end(), currentProductResourceTypes.begin(), currentProductResourceTypes.end());
    EventManager::Events().OnActiveResourcesChanged().Invoke(types);
}

// The cached list follows the current tier, so StartOrder rebuilds it after raising the tier.
void Refinery::UpdateCurrentRequirementResourceTypes() {
    currentRequirementResourceTypes.clear();
    const auto* sets = refineryData ? refineryData->GetRequirementsCurrent() : nullptr;
    if (!sets) return;
    for (const ResourceCollection& set : *sets)
        for (const ResourceInfo& entry : set.resources)
            if (entry.resourceData)
                if (std::find(currentRequirementResourceTypes.begin(), currentRequirementResourceTypes.end(), entry.resourceData->Type()) ==
                    currentRequirementResourceTypes.end())
                    currentRequirementResourceTypes.push_back(entry.resourceData->Type());
}

void Refinery::UpdateCurrentProductResourceTypes() {
    currentProductResourceTypes.clear();
    if (!refineryData) return;
    // Ad products count too. Tools, armour and other products without resource data are left out.
    for (const auto* products : {refineryData->GetProductsCurrent(), refineryData->GetProductsForAdCurrent()}) {
        if (!products) continue;
        for (const ProductInfo& product : *products) {
            const ::ResourceData* resource = product.productData ? product.productData->ResourceData() : nullptr;
            if (!resource) continue;
            if (std::find(currentProductResourceTypes.begin(), currentProductResourceTypes.end(), resource->Type()) ==
                currentProductResourceTypes.end())
                currentProductResourceTypes.push_back(resource->Type());
        }
    }
}

void Refinery::Refine(Pawn* pawn, std::span<const ResourceInfo> resources, int amount) {
    if (!active || amount <= 0) return;
    // Never a price that cannot be paid: the item save would clamp it at 0 and give the order away.
    for (const ResourceInfo& entry : resources) {
        if (!entry.resourceData) continue;
        // Computed in 64 bits: 50000 orders at 50000 make 2,500,000,000, more than an int holds.
        // The whole list is checked before the first resource is taken, so a refusal costs
        // nothing.
        const long long price = static_cast<long long>(entry.amount) * amount;
        if (Save::ItemData().GetResource(entry.resourceData->Type(), false)->amount < price) {
            engine::Debug::LogWarning(fmt::format("Refinery {0}: the price of {1} orders cannot be paid", elementIndex, amount), this);
            return;
        }
    }
    // The objects start at the pawn's skin centre, else at the pawn, else at the refinery itself.
    engine::Transform* from = pawn && pawn->Skin() ? pawn->Skin()->CenterPoint() : (pawn ? pawn->transform() : transform());
    engine::Ref<engine::Transform> target(GibPoint());
    for (int e = static_cast<int>(resources.size()) - 1; e >= 0; --e) {
        const ResourceInfo& entry = resources[static_cast<std::size_t>(e)];
        ::ResourceData* data = entry.resourceData.Get();
        if (!data) continue;
        const long long price = static_cast<long long>(entry.amount) * amount;
        // Written after the order is booked (below): a kill between the two files' writes may give
        // an order away but never takes a price without its order.
        Save::ItemData().AddResource(data->Type(), static_cast<int>(-price), false);
        PickupObject* prefab = TemplateOf(data->Pickup());
        if (!prefab) continue;
        // The flight is a sample: a price of 250 throws 10 objects, a price of 4 throws 4.
        const int count = static_cast<int>(std::min<long long>(price, 10));
        for (int i = 0; i < count; ++i) {
            PickupObject* object = PoolManager::Spawn(prefab, 3, 1);
            if (!object) break;
            object->Initialize(Planet(), from->Position(), engine::Random::Rotation(), data->Pickup()->transform()->LocalScale(),
                               transform()->Parent(), 0.3f);
            const float x = engine::Random::Range(-1.0f, 1.0f);
            const float z = engine::Random::Range(-1.0f, 1.0f);
            // The direction leans at most about 25 degrees from the local up axis, since x and z
            // reach 1 against 3, and normalising it gives a constant speed of 12.
            const engine::Vector3 force = transform()->TransformDirection({x, 3, z}).Normalized() * 12.0f;
            const engine::Vector3 torque = engine::Random::Rotation().EulerAngles() * 1.5f;
            // One object of the first entry carries the vibration, so an order gives one pulse
            // however many objects fly.
            const bool signal = e == 0 && i == 0;
            engine::Ref<PickupObject> flying(object);
            engine::Ref<PickupObject> templateRef(prefab);
            // Zero damping and gravity take the object's defaults. The 0.6 second throw is
            // followed by 0.25 seconds to the gib point, after which the object goes back to its
            // pool, for which its template is needed.
            object->Throw(force, torque, 0, 0, 0.6f, [flying, templateRef, target, signal] {
                PickupObject* thrown = flying.Get();
                if (!thrown) return;
                thrown->Animate(target.Get(), 0.25f, &Curves::easeIn, true, true, [flying, templateRef, signal] {
                    if (signal) Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::LightImpact, false);
                    if (PickupObject* arrived = flying.Get()) PoolManager::Return(templateRef.Get(), arrived);
                });
            });
        }
    }
    // Booked now, with the tier in force at the press; the flying objects only show it.
    StartOrder(amount);
    Save::ItemData().Save();
    if (refineryData && refineryData->RefiningDisablesButtons())
        if (RefineryUI* ui = refineryUI.Get()) ui->ToggleButtons(false, false);
}

void Refinery::StartOrder(int amount) {
    if (!refineryData) return;
    const ::RefineryType type = refineryData->RefineryType();
    if (refineryData->RefiningQueue()) {
        // Read before the tier is raised below, so the queued units keep the products the pawn
        // paid for.
        currentlyRefinedTier = refineryData->CurrentTier();
        auto levelRecord = Save::GameData().CurrentLevelData();
        // Its queued count is tested before the order is added, so 0 still means that the refinery
        // was idle.
        auto record = levelRecord->GetRefinerySaveData(elementIndex);
        // Production never counts time from before the order.
        if (record->QueuedUnits() == 0) record->SetPreviousRefinedTime(LocalClock::NowTicks());
        // Queues `amount` units of one order each: 3 orders add 3 units that come out one by one,
        // and amountQueued grows by the same 3.
        levelRecord->EnqueueRefineryProducts(elementIndex, currentlyRefinedTier, 1, amount);
        amountQueued += amount;
        Save::GameData().IncreaseRefineryTier(type);  // writes the game file, queue included
        SetAmountOnUI();
        if (!refiningRoutine) StartRefining();
    } else {
        // Without a queue the products of the tier just paid for are delivered here, before the
        // tier rises. A local copy backs the span while delivery and its events run.
        if (const auto* products = refineryData->GetProductsCurrent()) {
            const std::vector<ProductInfo> copy = *products;
            Refined(copy, amount, false, false, true);
        }
        Save::GameData().IncreaseRefineryTier(type);
    }
    // Follows the raise, so the price types are those of the next order.
    UpdateCurrentRequirementResourceTypes();
    ActiveResourcesEvent(true);
    if (RefineryUI* ui = refineryUI.Get()) {
        // The raised tier's product and price show at once, so that the next press pays for what
        // it gets (a piece whose unlock raises no refresh event would leave the last ones shown).
        ui->UpdateProducts();
        ui->UpdateButtons();
        ui->ToggleProducts(true, false);
    }
}

void Refinery::StartRefining() {
    // The handle doubles as the running mark; RefiningSequence clears it on its way out.
    if (refiningRoutine) return;
    refiningRoutine = StartCoroutine(RefiningSequence(engine::Ref<Refinery>(this)));
}

engine::Routine Refinery::RefiningSequence(engine::Ref<Refinery> self) {
    Refinery* r = self.Get();
    if (!r) co_return;
    engine::Animator* anim = r->animator.Get();
    // With a controller the units come from the animation's own event and the loop below shows
    // progress. Without one the loop keeps time itself.
    if (anim && anim->HasController()) {
        anim->SetBool(AnimHash::WORKING, true);
        // Named, not a temporary of the co_await: GCC 12 destroys a temporary's captures twice.
        engine::WaitUntil refining{[self] {
            // A lost refinery or animator also ends the wait, so the sequence cannot hang on it.
            const Refinery* x = self.Get();
            const engine::Animator* a = x ? x->animator.Get() : nullptr;
            return !a || a->GetCurrentAnimatorStateInfo(0).IsName(REFINE_STATE);
        }};
        co_await refining;
        while (true) {
            r = self.Get();
            if (!r || r->amountQueued <= 0) break;
            const engine::Animator* a = r->animator.Get();
            // normalizedTime counts whole loops too, so just its fraction is shown: 3.25 gives
            // 0.25.
            const float t = a ? a->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
            if (RefineryUI* ui = r->refineryUI.Get()) ui->SetProgress(t - std::floor(t));
            co_await engine::NextFrame{};
        }
    } else {
        // Without a refining animation the units come out once per refining duration.
        float t = 0;
        while (true) {
            r = self.Get();
            if (!r || r->amountQueued <= 0) break;
            // The lower bound of 0.01 keeps the division below from a zero duration.
            const float duration = r->refineryData ? std::max(r->refineryData->RefiningDuration(), 0.01f) : 2.0f;
            t += engine::Time::DeltaTime() / duration;
            // The excess carries over: 0.98 plus 0.05 releases a unit and leaves 0.03 towards the
            // next.
            if (t >= 1) {
                t -= std::floor(t);
                r->OnRefinedEvent();
            }
            if (RefineryUI* ui = r->refineryUI.Get()) ui->SetProgress(r->amountQueued > 0 ? t : 0.0f);
            co_await engine::NextFrame{};
        }
    }
    r = self.Get();
    if (!r) co_return;
    if (RefineryUI* ui = r->refineryUI.Get()) ui->SetProgress(0);
    if (engine::Animator* a = r->animator.Get(); a && a->HasController()) a->SetBool(AnimHash::WORKING, false);
    r->refiningRoutine = {};
}

void Refinery::OnRefinedEvent() {
    if (amountQueued <= 0 || !refineryData) return;
    auto entry = Save::GameData().CurrentLevelData()->DequeueRefineryProducts(elementIndex);
    if (!entry) return;
    // The tier stored with the unit decides the products, not the current one, which may have
    // risen since the order.
    if (const auto* products = refineryData->GetProducts(entry->Tier())) {
        const std::vector<ProductInfo> copy = *products;
        Refined(copy, entry->Amount(), true, false, true);
    }
}

void Refinery::Refined(std::span<const ProductInfo> products, int amount, bool dequeue, bool forAd, bool updateAmountQueued) {
    if (products.empty()) return;
    // Set for a queued unit and for an idle batch, not for an unqueued order. Idle batches pass
    // updateAmountQueued false, because CalculateIdleRefineAmount has already taken them out of
    // amountQueued.
    if (dequeue) {
        if (updateAmountQueued) {
            if (amountQueued <= 0) return;
            amountQueued -= 1;
            SetAmountOnUI();
        }
        if (refineryData && refineryData->RefiningDisablesButtons())
            if (RefineryUI* ui = refineryUI.Get()) {
                // A pawn still inside gets the buttons in place of the products; otherwise the
                // products stay or come back.
                ui->ToggleButtons(interacting, false);
                if (interacting)
                    ui->ToggleProducts(false, false);
                else if (ui->ProductsEnabled())
                    ui->UpdateProducts();
                else
                    ui->ToggleProducts(true, false);
            }
    }
    // A product of 5 in a batch of 3 delivers 15.
    for (std::size_t n = 0; n < products.size(); ++n) DeliverProduct(products[n], products[n].amount * amount, static_cast<int>(n));

    const ProductData* first = products.front().productData.Get();
    const ::RefineryType type = refineryData ? refineryData->RefineryType() : ::RefineryType::None;
    if (first && first->ToolData()) {
        EconomySound sound;
        sound.kind = EconomySound::Kind::ThrowProduct;
        sound.refineryType = type;
        Play(sound);
    }
    EconomySound sound;
    if (type == ::RefineryType::Trader) {
        sound.kind = EconomySound::Kind::ConstructionAction;
        sound.constructionType = ConstructionSoundType::Trader;
        sound.coords = gameObject();
    } else if (type == ::RefineryType::Tailor) {
        sound.kind = EconomySound::Kind::ConstructionSpecial;
        sound.constructionType = ConstructionSoundType::Armorer;
    } else {
        sound.kind = EconomySound::Kind::GibStackSingle;
        sound.coords = gameObject();
    }
    Play(sound);
    if (forAd)
        onRefinedForAd.Invoke();
    else
        onRefined.Invoke();
}

void Refinery::DeliverProduct(const ProductInfo& product, int total, int index) {
    ProductData* data = product.productData.Get();
    if (!data) return;
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    const engine::Transform* gib = RefinedGibPoint();
    Pickup* pad = OutputPad();
    // Rafts are made by the spawner the raft panel names, one per unit; a pile cannot hold them.
    const auto* raftPanel = data->MountableData() ? dynamic_cast<const MountableRefineryUI*>(UI()) : nullptr;
    engine::Ref<MountableSpawner> raftSpawner(raftPanel ? raftPanel->Spawner() : nullptr);
    // With an output pad nothing is booked here: units other than rafts fly to the pile and enter
    // the item save when a player collects it. Without one, resources, tools and armour are booked
    // directly.
    if (pad) {
        PickupObject* prefab = TemplateOf(data->Pickup());
        if (!prefab) return;
        engine::Ref<Pickup> padRef(pad);
        engine::Ref<ProductData> dataRef(data);
        engine::Ref<PickupObject> prefabRef(prefab);
        const bool raft = data->MountableData() != nullptr;
        for (int i = 0; i < total; ++i) {
            PickupObject* object = PoolManager::Spawn(prefab, 3, 1);
            if (!object) break;
            object->Initialize(Planet(), gib->Position(), gib->Rotation(), data->Pickup()->transform()->LocalScale(), transform()->Parent(),
                               0.3f);
            engine::Ref<PickupObject> flying(object);
            // A unit joins the pile on landing, one at a time, and its object is then handed to
            // the pile instead of back to the pool.
            object->Animate(pad->GetPickupPoint(), 0.15f, &Curves::easeIn, true, true, [padRef, dataRef, flying, prefabRef, raft, raftSpawner] {
                if (!flying) return;
                if (raft) {
                    // The raft comes out at the pad: its object goes back and the spawner makes the raft.
                    if (prefabRef) PoolManager::Return(prefabRef.Get(), flying.Get());
                    if (MountableSpawner* spawner = raftSpawner.Get()) spawner->SpawnMountable();
                } else if (Pickup* p = padRef.Get()) {
                    p->AddPickupObject(dataRef.Get(), flying.Get(), 1);
                }
            });
        }
    } else if (::ResourceData* resource = data->ResourceData()) {
        Save::ItemData().AddResource(resource->Type(), total, true);
    } else if (::ToolData* tool = data->ToolData()) {
        // A tool is unlocked once whatever the total, then set on the player's inventory, and
        // health is refilled. Armour below goes the same way.
        EconomyServices::TrackItem(tool->Key());
        Save::ItemData().UnlockTool(tool->Key(), tool->Type(), true, true);
        if (Player* player = LevelPlayer(Level())) {
            if (PawnInventory* inventory = player->Inventory()) inventory->SetTool(tool);
            if (PawnHealth* health = player->Health()) health->SetFullHealth();
        }
    } else if (data->MountableData()) {
        if (MountableSpawner* spawner = raftSpawner.Get())
            for (int i = 0; i < total; ++i) spawner->SpawnMountable();
    } else if (::ArmorData* armor = data->ArmorData()) {
        EconomyServices::TrackItem(armor->Key());
        Save::ItemData().UnlockArmor(armor->Key(), armor->Type(), true, true);
        if (Player* player = LevelPlayer(Level())) {
            if (PawnInventory* inventory = player->Inventory()) inventory->SetArmor(armor);
            if (PawnHealth* health = player->Health()) health->SetFullHealth();
        }
    }
    // From here on it is just the popup, so missing assets cost no product.
    if (!assets) return;
    std::string text = fmt::format("+{0}", total);
    if (data->ToolData())
        text = "+<sprite=\"" + data->ToolData()->SpriteAsset() + "Overlay\" index=0>";
    else if (data->ArmorData())
        text = "+<sprite=\"" + data->ArmorData()->SpriteAsset() + "Overlay\" index=0>";
    else if (data->ResourceData())
        text = GainText(total, data->ResourceData()->SpriteAsset());
    // One unit of height per product keeps the popups apart: the first sits 1 above the gib point,
    // the second 2.
    ShowPooledPopup(assets->WorldInfoPopupPrefab(), text, {}, gib->Position() + engine::Vector3::Up() * static_cast<float>(index + 1));
}

void Refinery::CalculateIdleRefineAmount(bool force) {
    if (!EconomyServices::GameStarted() && !force) return;
    auto record = Save::GameData().CurrentLevelData()->GetRefinerySaveData(elementIndex);
    // The saved count still includes finished units not yet collected, so repeating the
    // calculation counts nothing twice.
    const int queued = record->QueuedUnits();
    if (queued == 0) return;
    const double elapsed =
        static_cast<double>(LocalClock::NowTicks() - record->PreviousRefinedTime()) / static_cast<double>(LocalClock::TICKS_PER_SECOND);
    const double duration = refineryData ? refineryData->RefiningDuration() : 2.0;
    // With 10 seconds elapsed, a duration of 4 and 5 queued units, 2 are finished and 3 remain. A
    // duration of 0 finishes the whole queue.
    const double units = duration > 0 ? std::floor(elapsed / duration) : static_cast<double>(queued);
    // The clamp turns a clock set back into 0 units and a long absence into no more than the queue
    // holds.
    idleRefinedAmount = static_cast<int>(std::clamp(units, 0.0, static_cast<double>(queued)));
    amountQueued = queued - idleRefinedAmount;
}

void Refinery::CollectIdleRefine() {
    // Before the game has started the finished amount is kept for a later call.
    if (!EconomyServices::GameStarted() || idleRefinedAmount <= 0 || !refineryData) return;
    auto record = Save::GameData().CurrentLevelData()->GetRefinerySaveData(elementIndex);
    // Live refining may have dequeued units since the calculation, so no more than the save still
    // holds are taken.
    const int taken = std::min(idleRefinedAmount, record->QueuedUnits());
    // Units are summed per product list, so that a long absence gives one delivery per list
    // instead of one per unit.
    std::vector<std::pair<const std::vector<ProductInfo>*, long long>> sums;
    for (const auto& run : record->TakeUnits(taken)) {
        const std::vector<ProductInfo>* products = refineryData->GetProducts(run.Tier());
        if (!products) continue;
        // A run of 4 units of 1 adds 4; the sum is kept in 64 bits until the clamp below.
        const long long amount = static_cast<long long>(run.Amount()) * run.Count();
        auto it = std::find_if(sums.begin(), sums.end(), [products](const auto& s) { return s.first == products; });
        if (it == sums.end())
            sums.emplace_back(products, amount);
        else
            it->second += amount;
    }
    // Cleared before delivery, so a second call cannot hand out the same units.
    idleRefinedAmount = 0;
    // The units came out one refining duration after another, from the last one out.
    const double duration = refineryData->RefiningDuration();
    // Two units of 4 seconds move the time on by 8, so of 10 elapsed seconds 2 still count towards
    // the next unit.
    record->SetPreviousRefinedTime(record->PreviousRefinedTime() +
                                   static_cast<std::int64_t>(std::llround(duration * taken * LocalClock::TICKS_PER_SECOND)));
    // The shortened queue is written before the products are given out, so a reload does not find
    // the same units again.
    Save::GameData().Save();
    for (const auto& [products, sum] : sums) {
        const std::vector<ProductInfo> copy = *products;
        Refined(copy, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)), true, false, false);
    }
    // Refined leaves the amount alone for idle batches, so it is shown here.
    SetAmountOnUI();
}

#include "engine/assets/TypeRegistry.h"

constexpr auto Refinery::Fields() {
    using engine::Field;
    using R = Refinery;
    return std::tuple_cat(
        Building::Fields(),
        engine::FieldList(Field("refineryData", &R::refineryData), Field("refineryUI", &R::refineryUI), Field("maxTier", &R::maxTier),
                          Field("pickup", &R::pickup), Field("connectedConstruction", &R::connectedConstruction),
                          Field("refinedGibPoint", &R::refinedGibPoint),
                          Field("interactionInactiveCollider", &R::interactionInactiveCollider),
                          Field("interactionActiveCollider", &R::interactionActiveCollider), Field("onRefined", &R::onRefined),
                          Field("onRefinedForAd", &R::onRefinedForAd)));
}
QV_TYPE_FIELDS(Refinery)
