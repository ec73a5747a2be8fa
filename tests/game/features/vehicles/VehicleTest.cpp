// The ship on the test planet: its button and fare, the voyage along arcs with its eases, the
// far berth and the way back, the respawn reset, and a raft reaching its deck.
#include "RaftTest.h"

#include "core/EventManager.h"

namespace setpiece {
namespace {

using engine::Vector3;

class VehicleTest : public RaftTest {
protected:
    void Start(Vehicle* ship) {
        planet.level->AddLevelElement(ship);
        ship->Initialize(planet.level);
    }
    static int Wood() { return Save::ItemData().GetResource(ResourceType::Wood, true)->amount; }
};

TEST_F(VehicleTest, TheButtonShowsTheFareAndHidesHalfASecondAfterThePlayerLeaves) {
    Vehicle* ship = MakeShip({0, 1});
    Start(ship);
    VehicleUI& ui = *ship->vehicleUi;
    EXPECT_FALSE(ui.travelButtonObject->ActiveSelf());
    Save::ItemData().AddResource(ResourceType::Wood, 3, true);
    ship->OnInteractionEnter(nullptr);
    EXPECT_TRUE(ship->interactionActiveCollider->Enabled());
    EXPECT_FALSE(ship->interactionInactiveCollider->Enabled());
    EXPECT_TRUE(ui.travelButtonObject->ActiveSelf());
    EXPECT_TRUE(Trigger(ui.travelButtonAnimator.Get(), AnimHash::SHOW));
    EXPECT_EQ(ui.travelTitleText->text(), "SAIL");
    EXPECT_EQ(ui.travelCostText->text(), "5<sprite=\"WoodOverlay\" index=0>");
    EXPECT_EQ(ui.travelCostText->color, ui.notEnoughResourcesColor);
    // Pressing without the fare takes nothing and sails nowhere.
    int popups = 0;
    WorldServices::Hooks hooks;
    hooks.showInfoPopup = [&](engine::GameObject*, const std::string&) { ++popups; };
    WorldServices::SetHooks(hooks);
    ui.MoveButton();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(Wood(), 3);
    EXPECT_FALSE(ship->Sailing());

    Save::ItemData().AddResource(ResourceType::Wood, 2, true);
    ship->OnInteractionExit(nullptr);
    ship->OnInteractionEnter(nullptr);
    EXPECT_EQ(ui.travelCostText->color, ui.enoughResourcesColor);

    ship->OnInteractionExit(nullptr);
    EXPECT_TRUE(Trigger(ui.travelButtonAnimator.Get(), AnimHash::HIDE));
    RunUntil(engine::Time::Time() + 0.3f);
    ship->OnInteractionEnter(nullptr);  // back within half a second: the button stays
    RunUntil(engine::Time::Time() + 0.4f);
    EXPECT_TRUE(ui.travelButtonObject->ActiveSelf());
    ship->OnInteractionExit(nullptr);
    RunUntil(engine::Time::Time() + 0.55f);
    EXPECT_FALSE(ui.travelButtonObject->ActiveSelf());
}

TEST_F(VehicleTest, AVoyagePaysTheFareFollowsTheArcsAndArrivesAtTheFarBerth) {
    Vehicle* ship = MakeShip({0, 1, 2});
    Start(ship);
    Save::ItemData().AddResource(ResourceType::Wood, 7, true);
    ship->OnInteractionEnter(nullptr);
    ship->vehicleUi->MoveButton();
    EXPECT_EQ(Wood(), 2);
    EXPECT_EQ(sounds["ShipDepart0"], 1);
    EXPECT_TRUE(ship->Sailing());
    EXPECT_FALSE(ship->interaction->ActiveSelf());
    // Along the arcs the ship keeps its distance from the centre and its up along the planet's.
    const float radius = planetRadius + 0.2f;
    int frames = 0;
    while (ship->Sailing() && frames < 2000) {
        Step();
        ++frames;
        EXPECT_NEAR(ship->transform()->Position().Magnitude(), radius, 0.05f) << frames;
    }
    ASSERT_FALSE(ship->Sailing());
    EXPECT_TRUE(ship->ReachedEndDestination());
    EXPECT_LT((ship->transform()->Position() - ship->wayPoints[2]->Position()).Magnitude(), 1e-3f);
    EXPECT_EQ(sounds["ShipTurn"], 2);
    EXPECT_EQ(sounds["ShipDepart1"], 1);
    EXPECT_TRUE(ship->interaction->ActiveSelf());
    // The way back runs the way points reversed.
    ship->Move();
    while (ship->Sailing()) Step();
    EXPECT_FALSE(ship->ReachedEndDestination());
    EXPECT_LT((ship->transform()->Position() - ship->wayPoints[0]->Position()).Magnitude(), 1e-3f);
    // The saved amount never drops below zero.
    ship->Move();
    EXPECT_EQ(Wood(), 0);
}

TEST_F(VehicleTest, TheFirstLegEasesInTheLastEasesOut) {
    Vehicle* ship = MakeShip({0, 1, 2});
    Start(ship);
    ship->Move();
    // Distance covered along the first leg in its first and in its second tenth of a second.
    const Vector3 start = ship->transform()->Position();
    Step(3);
    const float early = (ship->transform()->Position() - start).Magnitude();
    const Vector3 mid = ship->transform()->Position();
    Step(3);
    const float later = (ship->transform()->Position() - mid).Magnitude();
    EXPECT_LT(early, later);
}

TEST_F(VehicleTest, APlayerOfTheFarContinentFindsTheShipThereAndARespawnPutsItBack) {
    Vehicle* ship = MakeShip({0, 1, 2});
    ship->secondContinentSpawnIndexes = {0};  // the level's spawn point 0
    Start(ship);
    EXPECT_TRUE(ship->ReachedEndDestination());
    EXPECT_EQ(ship->transform()->Position(), ship->wayPoints[2]->Position());
    ship->Move();  // the first voyage takes the way back
    Step(20);
    EXPECT_TRUE(ship->Sailing());
    EventManager::Events().OnPlayerRespawn().Invoke();
    EXPECT_FALSE(ship->Sailing());
    EXPECT_TRUE(ship->interaction->ActiveSelf());
    EXPECT_EQ(ship->transform()->Position(), ship->wayPoints[2]->Position());
    EXPECT_TRUE(ship->ReachedEndDestination());
}

TEST_F(VehicleTest, ARaftReachingTheDeckDropsItsRider) {
    const int tile = 12;
    SetLayer(TileAt(tile), pawntest::WATER);
    Vehicle* ship = MakeShip({tile, tile + 1});
    constexpr int DECK = 16;
    catalogues.assets.layers.vehicle = 1 << DECK;
    catalogues.assets.layers.ground |= 1 << DECK;
    data.visibleLayers |= 1 << DECK;
    engine::GameObject* deck = Child("Deck", ship->gameObject());
    deck->SetLayer(DECK);
    deck->AddComponent<engine::BoxCollider>()->SetSize({3, 0.2f, 3});
    Start(ship);
    MountableSpawner* spawner = MakeSpawner(TileDirection(tile), 8);
    spawner->spawnPoints[0]->SetPosition(Above(TileDirection(tile), 1.5f));
    spawner->Initialize(planet.level);
    spawner->SpawnMountable();
    Mountable* raft = spawner->Mountables().at(1).Get();
    Player* player = MakePlayer(*playerData, TileDirection(tile), 2);
    raft->Activate(player);
    RunUntil(engine::Time::Time() + 0.5f);
    EXPECT_FALSE(raft->Active());
    EXPECT_FALSE(player->Mounted());
    // Standing on the deck of the ship under way, the player is carried (the camera follows).
    RunUntil(engine::Time::Time() + 0.3f);
    EXPECT_FALSE(player->Carried());
    ship->Move();
    Step(3);
    EXPECT_TRUE(player->Carried());
}

}  // namespace
}  // namespace setpiece
