// Pawns on a hex planet: one frame with one fixed step for 200 pawns (movement with its ground
// sphere casts and the physics step, health, action searches, behaviours), and 50 NPCs starting
// path walks (one path search each) in one frame.
#include "../tests/game/world/pawns/PawnWorld.h"

#include "engine/core/Random.h"
#include "world/pawns/ApproachBehaviour.h"

#include <benchmark/benchmark.h>

namespace {

using pawntest::PawnWorld;

// Adds to the test world what both benchmarks share: a built planet, one player record and one NPC
// record per enemy gang. The pawns themselves are made by each benchmark from these records.
class BenchWorld : public PawnWorld {
public:
    static constexpr int DETAIL = 3;
    static constexpr float PLANET_RADIUS = 10;

    BenchWorld() {
        Build(DETAIL, PLANET_RADIUS);
        PawnServices::I().gameplayActive = [] { return true; };
        playerData = &Record("Player", Gang::Player, PawnType::Player, 1e6f);
        playerData->toolsDefault.emplace_back(sword);
        playerData->Setup(nullptr, catalogues.assets);
        for (Gang gang : {Gang::Troll, Gang::Bandit, Gang::Shroom, Gang::Treeman}) {
            NPCData& record = Record<NPCData>("NPC" + std::to_string(static_cast<int>(gang)), gang, PawnType::Enemy, 1e6f);
            record.toolsDefault.emplace_back(axe);
            record.Setup(nullptr, catalogues.assets);
            // Only the address is kept, so the record must stay where Record put it for as long as
            // pawns are made from it.
            npcData.push_back(&record);
        }
    }
    // The library may run a benchmark function several times, so each run clears its world before
    // the next one builds another.
    ~BenchWorld() { Clear(); }

    // Draws from the engine's global generator, so the directions depend on the last InitState and
    // on every draw since. The benchmarks seed it after building the world, which keeps draws made
    // during construction from shifting the pawns' places.
    engine::Vector3 RandomDirection() const { return engine::Random::OnUnitSphere(); }

    PawnData* playerData = nullptr;
    std::vector<NPCData*> npcData;
};

void BM_PawnsFrameWithOneFixedStep(benchmark::State& state) {
    BenchWorld world;
    engine::Random::InitState(7);
    world.MakePlayer(*world.playerData, {0, 1, 0});
    const int count = static_cast<int>(state.range(0));
    // Starts at 1 because the player counts as one of the pawns: an argument of 200 gives 199
    // enemies, shared among the four records in turn.
    for (int i = 1; i < count; ++i)
        world.MakeEnemy(*world.npcData[static_cast<std::size_t>(i) % world.npcData.size()], world.RandomDirection());
    PawnWorld::Step(10);  // settle on the ground
    for (auto _ : state) PawnWorld::Step();
    state.SetLabel(std::to_string(count) + " pawns, fixed step 1/32 s");
}
BENCHMARK(BM_PawnsFrameWithOneFixedStep)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FiftyNPCsStartPathWalks(benchmark::State& state) {
    BenchWorld world;
    engine::Random::InitState(11);
    std::vector<NPC*> npcs;
    for (int i = 0; i < 50; ++i)
        npcs.push_back(world.MakeEnemy(*world.npcData[static_cast<std::size_t>(i) % world.npcData.size()],
                                       world.RandomDirection()));
    std::vector<engine::Ref<engine::Transform>> targets;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* point = engine::GameObject::Create("Target", world.planet.root->transform());
        // A destination a few tiles away, as spawners send their NPCs.
        const engine::Vector3 from = npcs[static_cast<std::size_t>(i)]->transform()->Position().Normalized();
        // The offset is half as long as the unit vector it is added to, so the sum is never zero
        // and turns by at most 30 degrees. On a radius of 10 the target is therefore at most about
        // 5.2 units away along the surface.
        const engine::Vector3 offset = world.RandomDirection() * 0.5f;
        point->transform()->SetPosition((from + offset).Normalized() * BenchWorld::PLANET_RADIUS);
        targets.emplace_back(point->transform());
    }
    std::size_t points = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter after the loop describes the last pass alone and does
        // not grow with the iteration count.
        points = 0;
        for (std::size_t i = 0; i < npcs.size(); ++i) {
            // From the second pass on, this also replaces the walk set by the pass before.
            npcs[i]->SetBehaviour(std::make_unique<ApproachBehaviour>(
                std::vector<engine::Ref<engine::Transform>>{targets[i]}, nullptr));
            // The path is read straight after the behaviour is set, with no step between. A
            // current behaviour of another type adds no points.
            if (const auto* walk = dynamic_cast<const ApproachBehaviour*>(npcs[i]->CurrentBehaviour()))
                points += walk->Path().size();
        }
    }
    state.counters["points_per_path"] = static_cast<double>(points) / 50;
}
BENCHMARK(BM_FiftyNPCsStartPathWalks)->Unit(benchmark::kMillisecond);

}  // namespace
