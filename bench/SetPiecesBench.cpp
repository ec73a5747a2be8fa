// The set pieces in one frame with one fixed step on the test planet: the kraken with 8 legs in
// its attack cycle, the shark hunting the swimming player, the ship sailing, and 20 rafts (4
// spawners of 5, one ridden) moving over water and land, with the physics step. "Baseline" is
// the same planet with the player alone, so the difference is the set pieces' own cost.
#include "../tests/game/features/vehicles/RaftWorld.h"

#include <benchmark/benchmark.h>

namespace {

using setpiece::RaftWorld;

class BenchWorld : public RaftWorld {
public:
    BenchWorld() {
        BuildSetPieces();
        BuildRafts();
        PawnServices::I().gameplayActive = [] { return true; };
    }
    ~BenchWorld() {
        for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(17, layer, false);
        ClearRafts();
        ClearSetPieces();
    }

    void StartSetPieces() {
        // A sea around the player for the shark and the rafts.
        for (int t = 30; t < 60; ++t) SetLayer(TileAt(t), pawntest::WATER);
        Kraken* kraken = MakeKraken(8, 0);
        planet.level->AddLevelElement(kraken);
        kraken->Initialize(planet.level);
        kraken->Activate();
        Shark* shark = MakeShark();
        planet.level->sharkActivationDelay = 0.1f;
        planet.level->AddLevelElement(shark);
        shark->Initialize(planet.level);
        Vehicle* ship = MakeShip({60, 61, 62, 63, 64, 65});
        planet.level->AddLevelElement(ship);
        ship->Initialize(planet.level);
        ship->Move();
        // The rafts' offer triggers only meet pawns, as the game's collision matrix has it.
        constexpr int OFFERS = 17;
        for (int layer = 0; layer < 32; ++layer)
            if (layer != pawntest::PAWNS) engine::Physics::IgnoreLayerCollision(OFFERS, layer);
        int tile = 30;
        for (int s = 0; s < 4; ++s) {
            MountableSpawner* spawner = MakeSpawner(TileDirection(34 + 6 * s), s + 1);
            spawner->Initialize(planet.level);
            for (int r = 0; r < 5; ++r) spawner->SpawnMountable();
            // Parked apart, one raft per tile of the sea.
            for (const auto& [index, raft] : spawner->Mountables()) {
                raft->interactionActiveCollider->gameObject()->SetLayer(OFFERS);
                raft->interactionInactiveCollider->gameObject()->SetLayer(OFFERS);
                raft->rigidbody->SetPosition(Above(TileDirection(tile++), 0.3f));
            }
            spawners.push_back(spawner);
        }
        rider = MakePlayer(Record("Rider", Gang::Player, PawnType::Player, 1e6f), TileDirection(34), 1);
        spawners[0]->Mountables().begin()->second->Activate(rider);
    }

    Player* rider = nullptr;

    std::vector<MountableSpawner*> spawners;
};

void BM_SetPiecesFrameWithOneFixedStep(benchmark::State& state) {
    BenchWorld world;
    Player* player = world.SpawnLevelPlayer(31, 0.5f);
    if (!player) state.SkipWithError("no player");
    const bool setPieces = state.range(0) == 1;
    if (setPieces) world.StartSetPieces();
    RaftWorld::Step(40);  // settled; the kraken attacking, the shark hunting the swimmer
    const auto* shark = dynamic_cast<const Shark*>(world.planet.level->Shark());
    if (setPieces && !(shark && shark->Enabled())) state.SkipWithError("the shark is not hunting");
    int frame = 0;
    for (auto _ : state) {
        // The rider steers in a slow circle, as a player would.
        if (setPieces) world.rider->Movement()->MoveInDirection({std::sin(frame * 0.05f), 0, std::cos(frame * 0.05f)}, 1, false);
        ++frame;
        RaftWorld::Step();
    }
    state.SetLabel(setPieces ? "kraken (8 legs), shark, ship, 20 rafts; fixed step 1/32 s" : "baseline: the player alone");
}
BENCHMARK(BM_SetPiecesFrameWithOneFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
