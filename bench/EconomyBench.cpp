// The economy's speed: a frame of game logic with 300 resource nodes, 100 flying pickups and 10
// working refineries on the first planet's size; and one harvest hit from the swing's detector
// to the written item file (the save files' fsync left out).
#include "../tests/game/features/economy/EconomyWorld.h"

#include "core/save/SaveFile.h"
#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

namespace {

using economytest::EconomyWorld;

class EconomyBenchWorld : public EconomyWorld {
public:
    EconomyBenchWorld() {
        BuildEconomy(3, 25, 2000);
        SaveFile::SetSync(engine::FileSync::Skip);
        saw->productTiers = {Products{{ProductInfo(plankProduct, 1)}}};
        ResourceCollections price;
        price.resourceCollections.push_back(ResourceCollection{});
        price.resourceCollections[0].resources.emplace_back(engine::Ref<ResourceData>(wood), 1);
        saw->requirementTiers = {price};
        saw->refiningDuration = 0.5f;
        saw->Setup(nullptr, catalogues.levelAssets);
        wood->health = RangeF(1e9f, 1e9f);
        wood->Setup("Planet1");
    }
    ~EconomyBenchWorld() {
        SaveFile::SetSync(engine::FileSync::Full);
        ClearEconomy();
    }
};

// The frame bench runs as the game does: the save writes of a frame wait for its end.
class EconomyFrameWorld : public EconomyBenchWorld {
    SaveFile::FrameWrites frameWrites;
};

void BM_EconomyFrame(benchmark::State& state) {
    EconomyFrameWorld world;
    engine::Random::InitState(3);
    Player* player = world.MakeHolder(0, world.axe);
    std::vector<Resource*> nodes;
    for (int i = 0; i < 300; ++i) nodes.push_back(EconomyWorld::Start(world.MakeResource(world.wood, i * 2 + 1), world.planet.level));
    std::vector<Refinery*> refineries;
    for (int i = 0; i < 10; ++i) refineries.push_back(EconomyWorld::Start(world.MakeRefinery(world.saw, i * 7 + 3, 100 + i), world.planet.level));
    Save::ItemData().AddResource(ResourceType::Wood, 1 << 30, false);
    for (Refinery* r : refineries) {
        r->UI()->UpdateProducts();
        r->Refine(player, r->UI()->Requirements(), 200);  // queues that keep them working for the run
    }
    PickupObject* prefab = world.pickupTemplate->GetComponent<PickupObject>();
    engine::Transform* target = player->transform();
    auto fly = [&](int count) {
        for (int i = 0; i < count; ++i) {
            PickupObject* object = PoolManager::Spawn(prefab, 100, 10);
            object->Initialize(world.planet.planet, nodes[static_cast<std::size_t>(i) % nodes.size()]->transform()->Position(),
                               engine::Quaternion::Identity(), engine::Vector3::One(), nullptr, 0.3f);
            engine::Ref<PickupObject> self(object);
            object->Throw({0, 12, 0}, {0, 90, 0}, 0, 0, 1e6f, {});
            (void)target;
        }
    };
    fly(100);
    EconomyWorld::Step(5);
    for (auto _ : state) EconomyWorld::Step();
    state.SetLabel("300 nodes, 100 flying pickups, 10 refineries working, one fixed step per frame");
}
BENCHMARK(BM_EconomyFrame)->Unit(benchmark::kMillisecond);

void BM_HarvestHitToSavedItemFile(benchmark::State& state) {
    EconomyBenchWorld world;
    Player* player = world.MakeHolder(0, world.axe);
    Resource* node = EconomyWorld::Start(world.MakeResource(world.wood, 5), world.planet.level);
    int hits = 0;
    for (auto _ : state) {
        // A swing's new hit list, then the detector touching the node.
        player->Actions()->ClearInteractables();
        player->Actions()->Interact(node);
        ++hits;
        if (hits % 9 == 0) {
            // The thrown objects go back to their pool now and then, as they land.
            state.PauseTiming();
            PoolManager::ResetPool(world.pickupTemplate);
            state.ResumeTiming();
        }
    }
    state.SetLabel("a hit handed to the actions, the drop booked and the item file written (no fsync)");
}
BENCHMARK(BM_HarvestHitToSavedItemFile)->Unit(benchmark::kMicrosecond);

}  // namespace
