/*
 * Puts a controllable economy on top of the pawn world, so that a test can place elements, let
 * players collect or refine, and read the outcome from the saves. BuildEconomy makes the catalogue
 * entries, boots the world, then wires the templates, hooks and clock. The Make functions build
 * elements that are not yet running, a test adjusts their fields, and Start hands them to the
 * level. Sounds and popups come back through hooks into vectors here, while wall time stands still
 * until AdvanceClock moves it. The hooks and the test clock are static state outside the object,
 * so every BuildEconomy needs its ClearEconomy.
 */
#pragma once
// The economy on a small real planet: the pawn world (hex planet, player, tools, a real
// temporary save folder) with resources, products, refineries and constructions built in code as
// their prefabs author them, flying pickup templates, and the sounds and popups the economy
// raised recorded. Used by the economy tests and the benchmark.

#include "../../world/pawns/PawnWorld.h"
#include "core/save/LocalClock.h"
#include "features/economy/Construction.h"
#include "features/economy/ConstructionUI.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/EconomyTypes.h"
#include "features/economy/Pickup.h"
#include "features/economy/PickupObject.h"
#include "features/economy/Refinery.h"
#include "features/economy/RefineryUI.h"
#include "features/economy/Resource.h"
#include "features/economy/Tool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace economytest {

using pawntest::PawnWorld;

class EconomyWorld : public PawnWorld {
public:
    // Catalogue entries are made before the pawn world boots the catalogues.
    void BuildEconomy(int detailLevel = 2, float radius = RADIUS, int pathNodes = 600) {
        wood = &catalogues.Resource("Wood", ResourceType::Wood, ToolType::Axe);
        rock = &catalogues.Resource("Rock", ResourceType::Rock, ToolType::Pickaxe);
        plank = &catalogues.Resource("Plank", ResourceType::Plank, ToolType::None);
        for (ResourceData* r : {wood, rock, plank}) r->spriteAsset = r->key;
        plankProduct = &catalogues.Product("PlankP", plank);
        plankProduct->spriteAsset = "Plank";
        axeProduct = &catalogues.Product("AxeP");
        saw = &catalogues.Refinery("Saw", RefineryType::Wood);
        Build(detailLevel, radius, pathNodes);
        RegisterEconomyTypes();
        AssetManager::I()->levelAssetsData = &catalogues.levelAssets;
        pickupTemplate = MakeTemplate("PickupTemplate");
        pickupTemplate->AddComponent<PickupObject>();
        // The resources, the plank product and the tool share one template, hence one object pool.
        // That lets ActivePickupObjects count everything in flight, but stacks of different goods
        // cannot be told apart by template. A test that needs two separate stacks gives one
        // resource a template of its own.
        for (ResourceData* r : {wood, rock, plank}) r->pickup = pickupTemplate;
        plankProduct->pickup = pickupTemplate;
        // This product hands out a tool and has no resource, so delivering it changes the player's
        // equipment instead of a resource amount.
        axeProduct->toolData = betterAxe;
        betterAxe->pickup = pickupTemplate;
        axeProduct->pickup = pickupTemplate;
        popupTemplate = MakeTemplate("PopupTemplate");
        engine::GameObject::Create("Label", popupTemplate->transform())->AddComponent<engine::Text>();
        catalogues.assets.worldInfoPrefab = popupTemplate;
        catalogues.assets.worldInfoIconPopupPrefab = popupTemplate;
        EconomyServices::Hooks hooks;
        // The hooks capture this object, so they must be cleared before it is destroyed.
        hooks.sound = [this](const EconomySound& s) { sounds.push_back(s); };
        // Title and text are joined without a separator, so expected strings in tests have to be
        // written the same way.
        hooks.showPopup = [this](EconomyPopup p) {
            popups.push_back(p.title + p.text);
            // Finishing the popup at once lets whatever waits for it go on in the same call,
            // without any popup being shown.
            if (p.onFinished) p.onFinished();
        };
        // The flag is read at each call and not copied here, so a test can flip it after the build
        // to hold back or release the start of the game.
        hooks.gameStarted = [this] { return gameStarted; };
        EconomyServices::SetHooks(hooks);
        // From here on the saves see this fixed time, which makes offline production depend on
        // AdvanceClock and not on how long the test runs.
        LocalClock::SetNowForTests(now);
    }

    // The hooks go first, so that nothing raised while the world is torn down reaches the
    // recording vectors. Handing the clock nullopt takes the test time away again for whatever
    // runs next.
    void ClearEconomy() {
        EconomyServices::ClearHooks();
        LocalClock::SetNowForTests(std::nullopt);
        Clear();
    }

    // Moves the wall clock (the saves' ticks) on by `seconds`.
    void AdvanceClock(double seconds) {
        // The cast drops any fraction of a tick. Seven seconds add 7 * TICKS_PER_SECOND, which the
        // refinery tests then turn into whole units.
        now += static_cast<std::int64_t>(seconds * LocalClock::TICKS_PER_SECOND);
        LocalClock::SetNowForTests(now);
    }

    // The point `height` above the surface along the tile's direction.
    engine::Vector3 Surface(int tile, float height = 0) const { return TileDirection(tile) * (planetRadius + height); }

    // An element object on the planet, standing upright at the tile and listed in the level.
    engine::GameObject* Place(const std::string& name, int tile) {
        engine::GameObject* object = engine::GameObject::Create(name, planet.root->transform());
        const engine::Vector3 up = TileDirection(tile);
        // Turns the object's local y axis onto the tile's direction. The position relies on that
        // direction having length 1 and on the planet's centre being the origin.
        object->transform()->SetPositionAndRotation(up * planetRadius, engine::Quaternion::FromToRotation({0, 1, 0}, up));
        planet.level->levelElementObjects.emplace_back(object);
        return object;
    }

    // The element joins the level before it is initialised. Since the Make functions leave this
    // step to the caller, fields such as completable or the refinery's pickup can still be set
    // before Initialize sees them. Returning the element allows building and starting it in one
    // expression.
    template <class E>
    static E* Start(E* element, Level* level) {
        level->AddLevelElement(element);
        element->Initialize(level);
        return element;
    }

    // A node of `stages` stage objects with a static stage and a collider.
    Resource* MakeResource(ResourceData* data, int tile, int stages = 4) {
        engine::GameObject* object = Place(data->key + "Node", tile);
        auto* resource = object->AddComponent<Resource>();
        resource->resourceData = data;
        resource->collider = object->AddComponent<engine::SphereCollider>();
        for (int i = 0; i < stages; ++i) resource->resourceStages.emplace_back(engine::GameObject::Create("Stage", object->transform()));
        resource->resourceStageStatic = engine::GameObject::Create("Static", object->transform());
        return resource;
    }

    // A refinery with a panel whose buttons and texts exist.
    Refinery* MakeRefinery(RefineryData* data, int tile, int elementIndex) {
        engine::GameObject* object = Place(data->key, tile);
        auto* refinery = object->AddComponent<Refinery>();
        refinery->refineryData = data;
        // The index picks the save record. Two refineries built with the same index read the same
        // queue, which is how tests reopen a refinery after a reload, even on another tile.
        refinery->elementIndex = elementIndex;
        refinery->maxTier = 2;
        refinery->interactable = engine::GameObject::Create("Interactable", object->transform());
        engine::GameObject* panel = engine::GameObject::Create("Panel", object->transform());
        auto* ui = panel->AddComponent<RefineryUI>();
        // Each call makes a child of the panel with its own Text. The panel pointer is captured by
        // value, so the lambda does not depend on the local variable.
        auto text = [panel](const char* name) { return engine::GameObject::Create(name, panel->transform())->AddComponent<engine::Text>(); };
        ui->productsText = text("Amount");
        ui->refineSingleButton = engine::GameObject::Create("Single", panel->transform());
        ui->refineSingleTitleText = text("SingleTitle");
        ui->refineSinglePriceText = text("SinglePrice");
        ui->refineMaxButton = engine::GameObject::Create("Max", panel->transform());
        ui->refineMaxTitleText = text("MaxTitle");
        ui->refineMaxPriceText = text("MaxPrice");
        ui->refineAdButton = engine::GameObject::Create("Ad", panel->transform());
        ui->refineAdTitleText = text("AdTitle");
        refinery->refineryUI = ui;
        return refinery;
    }

    // A construction of the given stages (resource, amount pairs per stage).
    Construction* MakeConstruction(int tile, int elementIndex, std::vector<std::vector<std::pair<ResourceData*, int>>> stages) {
        engine::GameObject* object = Place("Bridge", tile);
        auto* construction = object->AddComponent<Construction>();
        construction->elementIndex = elementIndex;
        construction->showInterstitial = false;
        construction->interactable = engine::GameObject::Create("Marker", object->transform());
        for (const auto& stage : stages) {
            // Each inner list becomes one stage, in the order given. For example {{{wood, 5}},
            // {{rock, 3}, {plank, 1}}} makes two stages, the second asking for both rock and
            // plank.
            ResourceCollection set;
            for (const auto& [data, amount] : stage) set.resources.emplace_back(engine::Ref<ResourceData>(data), amount);
            construction->stageRequirements.push_back(set);
        }
        engine::GameObject* panel = engine::GameObject::Create("Panel", object->transform());
        auto* ui = panel->AddComponent<ConstructionUI>();
        ui->requirementsText = engine::GameObject::Create("Text", panel->transform())->AddComponent<engine::Text>();
        construction->constructionUI = ui;
        return construction;
    }

    // A pile with `points` pickup points.
    Pickup* MakePickup(int tile, int elementIndex, int points) {
        engine::GameObject* object = Place("Pile", tile);
        auto* pile = object->AddComponent<Pickup>();
        pile->elementIndex = elementIndex;
        for (int i = 0; i < points; ++i) {
            engine::GameObject* point = engine::GameObject::Create("Point", object->transform());
            // The points lie in a row along local x: four of them sit at 0, 0.3, 0.6 and 0.9. With
            // 0 points the loop adds none and the pile has no place for objects.
            point->transform()->SetLocalPosition({static_cast<float>(i) * 0.3f, 0, 0});
            pile->pickupPoints.emplace_back(point->transform());
        }
        return pile;
    }

    // The player with the axe in hand, standing at the tile.
    Player* MakeHolder(int tile, ToolData* tool) {
        PawnData& record = Record("Player", Gang::Player, PawnType::Player, 100);
        Player* player = MakePlayer(record, TileDirection(tile));
        player->Inventory()->SetTool(tool);
        // The tool is set before this call because EquipTool is told just a type, not which tool
        // of that type is meant.
        player->Inventory()->EquipTool(tool->Type(), false);
        return player;
    }

    // Reads the save files again from the folder, as a new run would.
    static void ReloadSaves() {
        // Both records are replaced with blank ones before loading, so a value that was changed in
        // memory but not saved cannot survive and make a test pass.
        Save::SetItemData(Save::ItemSaveData());
        Save::SetGameData(Save::GameSaveData());
        Save::ItemData().Load();
        Save::GameData().Load();
    }

    // Reads the amount booked in the item save, which does not include objects lying on a pile or
    // pad.
    static int Held(ResourceType type) { return Save::ItemData().GetResource(type, false)->amount; }

    // Objects back in the pool are not counted. A template without a pool gives 0, so this can be
    // asked before anything was spawned.
    int ActivePickupObjects() const {
        const PoolManager::GenericPool* pool = PoolManager::FindPool(pickupTemplate);
        return pool ? static_cast<int>(pool->ActiveObjects().size()) : 0;
    }

    int CountSounds(EconomySound::Kind kind) const {
        int n = 0;
        for (const EconomySound& s : sounds) n += s.kind == kind;
        return n;
    }

    ResourceData* wood = nullptr;
    ResourceData* rock = nullptr;
    ResourceData* plank = nullptr;
    ProductData* plankProduct = nullptr;
    ProductData* axeProduct = nullptr;
    RefineryData* saw = nullptr;
    engine::GameObject* pickupTemplate = nullptr;
    engine::GameObject* popupTemplate = nullptr;
    // Entries stay in the order they were raised and nothing here empties the list, so a test that
    // checks just its last step clears it first.
    std::vector<EconomySound> sounds;
    std::vector<std::string> popups;
    // True by default, so elements start in a running game. The offline test sets it to false
    // before starting a refinery and then fires the start event itself.
    bool gameStarted = true;
    // A fixed start of 1.8 billion seconds after the Unix epoch keeps every run on the same ticks.
    // The LL suffix makes the multiplication 64 bits wide; as a 32-bit product it could overflow.
    std::int64_t now = LocalClock::UNIX_EPOCH_TICKS + 1'800'000'000LL * LocalClock::TICKS_PER_SECOND;
};

}  // namespace economytest
