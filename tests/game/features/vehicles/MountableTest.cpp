// Rafts through the real level, physics and save: spawning, the limit of five, restoring saved
// rafts, the refinery's space test, the offer to a pawn, riding and the idle "Dismount" button.
#include "RaftTest.h"

namespace setpiece {
namespace {

using engine::Vector3;

class MountableTest : public RaftTest {};

TEST_F(MountableTest, NewRaftsAreNumberedSavedAndTheSixthReplacesTheOldest) {
    MountableSpawner* spawner = MakeSpawner(TileDirection(5));
    spawner->Initialize(planet.level);
    ASSERT_TRUE(spawner->Initialized());
    int spawnedEvents = 0;
    auto listener = spawner->onMountableSpawned.Subscribe([&] { ++spawnedEvents; });

    spawner->SpawnMountable();
    ASSERT_EQ(spawner->Mountables().size(), 1u);
    Mountable* first = spawner->Mountables().at(1).Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(first->gameObject()->name, "RaftBody");
    ASSERT_NE(first->Skin(), nullptr);
    EXPECT_EQ(first->Skin()->gameObject()->name, "RaftSkin");
    EXPECT_EQ(first->transform()->Position(), spawner->spawnPoints[0]->Position());
    EXPECT_EQ(LevelRecord()->GetMountableSaveData(1)->Position(), first->transform()->Position());
    EXPECT_EQ(LevelRecord()->GetMountableSpawnerSaveData(3)->MountableIndexes(), (std::vector<int>{1}));

    for (int i = 0; i < 5; ++i) spawner->SpawnMountable();
    EXPECT_EQ(spawnedEvents, 6);
    EXPECT_EQ(spawner->Mountables().size(), 5u);
    EXPECT_FALSE(spawner->Mountables().contains(1));
    EXPECT_TRUE(spawner->Mountables().contains(6));
    EXPECT_EQ(LevelRecord()->GetMountableSpawnerSaveData(3)->MountableIndexes(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(LevelRecord()->GetHighestMountableIndex(), 6);
    for (const auto& record : LevelRecord()->Mountables()) EXPECT_NE(record->Index(), 1);
    // A raft index already present gives none.
    EXPECT_EQ(spawner->SpawnMountable(6), nullptr);
}

TEST_F(MountableTest, ARestoredLevelBringsBackEverySavedRaftLastEntryFirst) {
    const Vector3 parked = Above(TileDirection(40), 0.3f);
    LevelRecord()->UpdateMountable(4, parked, Upright(TileDirection(40)));
    LevelRecord()->AddMountableSpawnerMountable(3, 4);
    LevelRecord()->AddMountableSpawnerMountable(3, 9);  // no pose saved: placed at a spawn point
    MountableSpawner* spawner = MakeSpawner(TileDirection(5));
    std::vector<int> order;
    auto listener = spawner->onMountableSpawned.Subscribe([&] {
        for (const auto& [index, raft] : spawner->Mountables())
            if (std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
    });
    spawner->Initialize(planet.level);
    EXPECT_EQ(order, (std::vector<int>{9, 4}));
    EXPECT_EQ(spawner->Mountables().at(4)->transform()->Position(), parked);
    EXPECT_EQ(spawner->Mountables().at(9)->transform()->Position(), spawner->spawnPoints[0]->Position());

    // The raft refinery offers a raft only while none is parked within five units.
    EXPECT_FALSE(spawner->SpawnerAvailable());
    spawner->Mountables().at(9)->Kill(true);
    EXPECT_TRUE(spawner->SpawnerAvailable());
    EXPECT_EQ(LevelRecord()->GetMountableSpawnerSaveData(3)->MountableIndexes(), (std::vector<int>{4}));
}

TEST_F(MountableTest, ASpawnerWithoutDataStaysOff) {
    MountableSpawner* spawner = MakeSpawner(TileDirection(5));
    spawner->mountableData = nullptr;
    spawner->Initialize(planet.level);
    EXPECT_FALSE(spawner->Initialized());
    EXPECT_FALSE(spawner->gameObject()->ActiveSelf());
}

TEST_F(MountableTest, APawnIsOfferedTheFirstRaftItEnteredUntilTheOfferLapses) {
    MountableSpawner* spawner = MakeSpawner(TileDirection(5));
    spawner->Initialize(planet.level);
    spawner->SpawnMountable();
    spawner->SpawnMountable();
    Mountable* a = spawner->Mountables().at(1).Get();
    Mountable* b = spawner->Mountables().at(2).Get();
    Player* player = MakePlayer(*playerData, TileDirection(30));
    engine::Animator* button = a->ui->mountButtonAnimator.Get();

    a->OnInteractionEnter(player);
    b->OnInteractionEnter(player);
    EXPECT_EQ(player->PotentialMountable(), a);
    EXPECT_TRUE(a->InteractionStateEnabled());
    EXPECT_FALSE(b->InteractionStateEnabled());
    EXPECT_TRUE(button->GetBool(AnimHash::VISIBLE));
    EXPECT_TRUE(a->interactionActiveCollider->Enabled());
    EXPECT_FALSE(a->interactionInactiveCollider->Enabled());
    EXPECT_EQ(a->ui->mountButtonText->text(), "Mount");

    // Only the offered raft refreshes the offer; without a refresh it lapses within 0.1 s, and the
    // raft the pawn still stands at is offered next.
    b->OnInteractionStay(player);
    EXPECT_EQ(player->PotentialMountable(), a);
    for (int i = 0; i < 5; ++i) {
        Step();
        b->OnInteractionStay(player);
    }
    EXPECT_EQ(player->PotentialMountable(), b);
    EXPECT_TRUE(b->InteractionStateEnabled());
    EXPECT_FALSE(a->InteractionStateEnabled());
    EXPECT_FALSE(button->GetBool(AnimHash::VISIBLE));
    EXPECT_TRUE(a->interactionInactiveCollider->Enabled());
}

TEST_F(MountableTest, ARiddenRaftOffersDismountHalfASecondAfterItStopsAndSavesItsPoseWhenLeft) {
    SetLayer(TileAt(5), pawntest::WATER);
    for (const auto& neighbour : TileAt(5)->neighborTiles) SetLayer(neighbour.Get(), pawntest::WATER);
    MountableSpawner* spawner = MakeSpawner(TileDirection(5));
    spawner->Initialize(planet.level);
    spawner->SpawnMountable();
    Mountable* raft = spawner->Mountables().at(1).Get();
    Player* player = MakePlayer(*playerData, TileDirection(5), 1.0f);
    int activations = 0;
    auto listener = raft->onActivate.Subscribe([&] { ++activations; });

    raft->Activate(player);
    raft->Activate(player);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(player->Mounted());
    EXPECT_EQ(player->CurrentMountable(), raft);
    EXPECT_TRUE(player->GetRigidbody()->IsKinematic());
    Step(10);
    EXPECT_EQ(raft->Movement()->GetMovementType(), MovementType::Swimming);

    // The rider's input steers the raft; moving hides the button, standing still shows "Dismount".
    const Vector3 start = raft->transform()->Position();
    for (int i = 0; i < 6; ++i) {
        player->Movement()->MoveInDirection({0, 0, 1}, 1, false);
        Step();
        if (i > 0) {
            EXPECT_FALSE(raft->Idle()) << i;  // the first request is latched at the end of its frame
            EXPECT_TRUE(player->Carried()) << i;  // the level's camera follows it as one that walks
        }
    }
    EXPECT_GT((raft->transform()->Position() - start).Magnitude(), 0.5f);
    // The rider's offer lapsing and coming back while it moves keeps the button hidden.
    raft->ToggleInteractionState(false, false);
    raft->ToggleInteractionState(true, false);
    EXPECT_FALSE(raft->ui->ButtonsEnabled());
    EXPECT_LE(raft->Movement()->LocalVelocity().Magnitude(), raftWater.maxVelocity + 1e-3f);
    RunUntil(engine::Time::Time() + 0.45f);
    EXPECT_FALSE(raft->Idle());
    RunUntil(engine::Time::Time() + 0.1f);
    EXPECT_TRUE(raft->Idle());
    EXPECT_TRUE(raft->ui->ButtonsEnabled());
    EXPECT_EQ(raft->ui->mountButtonText->text(), "Dismount");
    // At rest, the rider sits on the seat of the visual.
    EXPECT_LT((player->transform()->Position() - raft->PawnPoint()->Position()).Magnitude(), 0.05f);

    RunUntil(engine::Time::Time() + 1.0f);
    EXPECT_FALSE(player->Carried()) << "the raft has come to rest";

    raft->ui->Mount();  // the button leaves the raft
    EXPECT_FALSE(raft->Active());
    EXPECT_FALSE(player->Mounted());
    EXPECT_FALSE(player->GetRigidbody()->IsKinematic());
    EXPECT_EQ(raft->ui->mountButtonText->text(), "Mount");
    EXPECT_EQ(LevelRecord()->GetMountableSaveData(1)->Position(), raft->transform()->Position());
}

}  // namespace
}  // namespace setpiece
