// Portals and trigger volumes with real pawns on a small hex planet: the walk along a portal's
// path, the change of level it asks for, dormant portals, and which pawns a trigger accepts.
#include "game/world/pawns/PawnTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "world/level/ComingSoonUI.h"
#include "world/level/GenericTrigger.h"
#include "world/level/InteractableComingSoon.h"
#include "world/level/Portal.h"

#include <map>
#include <optional>

namespace {

using engine::GameObject;
using engine::Vector3;

// A construction the test completes by hand, either through Complete or by setting the flag
// without raising the event.
class TestConstruction : public engine::Behaviour, public ISpawnerConstruction {
public:
    bool completed = false;
    engine::Event<> onCompleted;
    bool Completed() const override { return completed; }
    engine::Event<>& OnCompleted() override { return onCompleted; }
    void Complete() {
        // The flag goes first, so a handler that asks Completed() during the event already gets
        // true.
        completed = true;
        onCompleted.Invoke();
    }
};

class PortalTest : public pawntest::PawnTest {
protected:
    // One recorded call of the changeLevel hook, with the engine time at which it came.
    struct Request {
        int level, planet, spawnPoint;
        float delay, time;
    };

    void SetUp() override {
        PawnTest::SetUp();
        WorldServices::Hooks hooks;
        // The hook records the request and changes nothing, so the test's planet and player stay
        // alive to be inspected.
        hooks.changeLevel = [this](int l, int p, int s, float d) { requests.push_back({l, p, s, d, engine::Time::Time()}); };
        hooks.toggleControls = [this](bool on) { controls = on; };
        WorldServices::SetHooks(hooks);
        player = MakePlayer(Record("Player", Gang::Player, PawnType::Player), TileDirection(0));
        Step(4);
    }

    // A portal whose path runs over the surface to the given directions from the centre.
    Portal* MakePortal(std::initializer_list<Vector3> path, ISpawnerConstruction* construction = nullptr) {
        GameObject* go = GameObject::Create("Portal", planet.root->transform());
        // Inactive while its fields and path are filled in, so activation and Initialize meet a
        // complete portal.
        go->SetActive(false);
        auto* portal = go->AddComponent<Portal>();
        // Targets are set counting from one: 3 and 2 here arrive in the request as level 2 and
        // planet 1.
        portal->targetLevelIndex = 3;
        portal->targetPlanetIndex = Optional<int>(2, true);
        GameObject* ring = GameObject::Create("Ring", go->transform());
        portal->interactable = Optional<engine::Ref<GameObject>>(engine::Ref<GameObject>(ring), true);
        // Without a construction the option stays unset, and the portal is awake from the start.
        if (construction) portal->connectedConstruction = Optional<engine::Ref<ISpawnerConstruction>>(construction, true);
        for (Vector3 direction : path) {
            GameObject* point = GameObject::Create("Point", go->transform());
            // Only the direction of a path entry matters, as its length is replaced by RADIUS. The
            // position is set in world space, although the point is a child of the portal.
            point->transform()->SetPosition(direction.Normalized() * RADIUS);
            portal->pathPoints.emplace_back(point->transform());
        }
        go->SetActive(true);
        portal->Initialize(planet.level);
        planet.level->AddLevelElement(portal);
        return portal;
    }

    // Runs frames until a change of level is asked for (at most `seconds`).
    void RunUntilRequested(float seconds) {
        // The limit is in engine time, so a portal that makes no request ends the loop after a
        // fixed number of frames. The loop reports nothing itself; callers check requests
        // afterwards.
        const float end = engine::Time::Time() + seconds;
        while (requests.empty() && engine::Time::Time() < end) Step();
    }

    Player* player = nullptr;
    std::vector<Request> requests;
    // Starts true, so a false value later proves that the toggleControls hook was called.
    bool controls = true;
};

TEST_F(PortalTest, ThePlayerWalksThePathAndTheLevelChanges) {
    const Vector3 up = player->transform()->Position().Normalized();
    // The cross product gives a direction along the ground at the player's feet. It needs a player
    // who does not stand on the x axis, where the product would be zero.
    const Vector3 side = Vector3::Cross(up, {1, 0, 0}).Normalized();
    const Vector3 first = up * RADIUS + side * 1.0f;
    const Vector3 second = up * RADIUS + side * 2.0f;
    Portal* portal = MakePortal({first, second});
    // Set after Initialize, which works because the portal acts on these flags when the
    // interaction starts.
    portal->disablePawnColliders = true;
    portal->disablePlanetGravity = true;
    const float start = engine::Time::Time();

    portal->OnInteractionEnter(player);
    EXPECT_TRUE(portal->activated);
    EXPECT_FALSE(player->GetCollider()->Enabled());
    EXPECT_FALSE(player->AttackableColliders()[0]->Enabled());
    EXPECT_EQ(planet.planet->Gravity(), 0);
    RunUntilRequested(3);
    ASSERT_EQ(requests.size(), 1u);
    // An unreached point is given up after two seconds, as the next test shows, so a shorter time
    // means that the player really walked there.
    EXPECT_LT(requests[0].time - start, 2.0f) << "both points reached before the time limit";
    // The second point is scaled to the player's own distance from the centre, so the check
    // ignores height and measures only how far off to the side the player ended.
    EXPECT_LT((player->transform()->Position() - second.Normalized() * player->transform()->Position().Magnitude()).Magnitude(), 0.6f);
    EXPECT_EQ(requests[0].level, 2);
    EXPECT_EQ(requests[0].planet, 1);
    EXPECT_EQ(requests[0].spawnPoint, -1);
    EXPECT_EQ(requests[0].delay, 1);
    EXPECT_FALSE(controls);

    // Used once by interaction.
    portal->OnInteractionEnter(player);
    // Leaves ample time for a second walk, so a repeated request would show up in the count.
    Step(80);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(PortalTest, AnUnreachablePointEndsTheWalkAfterTwoSeconds) {
    const Vector3 up = player->transform()->Position().Normalized();
    Portal* portal = MakePortal({-up});  // the far side of the planet
    const float start = engine::Time::Time();
    portal->OnInteractionEnter(player);
    RunUntilRequested(4);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_GE(requests[0].time - start, 2.0f);
    // Time moves in whole frames, so the limit is noticed slightly late; two frames of slack cover
    // that.
    EXPECT_LE(requests[0].time - start, 2.0f + 2 * DT);
    // Neither disable flag was set on this portal, so collider and gravity keep their values,
    // unlike in the test above.
    EXPECT_TRUE(player->GetCollider()->Enabled());
    EXPECT_EQ(planet.planet->Gravity(), 20);
}

TEST_F(PortalTest, APortalSleepsUntilItsConstructionIsCompleted) {
    auto* construction = GameObject::Create("Construction")->AddComponent<TestConstruction>();
    Portal* portal = MakePortal({}, construction);
    GameObject* ring = portal->interactable.Value().Get();
    EXPECT_FALSE(portal->Active());
    EXPECT_FALSE(ring->ActiveSelf());
    portal->OnInteractionEnter(player);
    Step(2);
    EXPECT_TRUE(requests.empty());
    // The refused attempt must not use up the portal's single use, or the interaction after
    // completion would do nothing.
    EXPECT_FALSE(portal->activated);

    // No frame runs between this call and the checks, so the portal has to wake inside the event
    // itself.
    construction->Complete();
    EXPECT_TRUE(portal->Active());
    EXPECT_TRUE(ring->ActiveSelf());
    portal->OnInteractionEnter(player);  // no path: straight to the change of level
    EXPECT_EQ(requests.size(), 1u);

    // A construction completed before the level starts activates the portal at once.
    auto* done = GameObject::Create("Done")->AddComponent<TestConstruction>();
    // Set directly, without the event, so the portal can learn of it only by asking Completed()
    // when it is set up.
    done->completed = true;
    EXPECT_TRUE(MakePortal({}, done)->Active());
}

class TriggerTest : public pawntest::PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        GameObject* go = GameObject::Create("Trigger");
        go->SetActive(false);
        trigger = go->AddComponent<GenericTrigger>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({3, 3, 3});
        // The collider is sized and made a trigger before the object is activated, so it does not
        // take part in physics as a solid box.
        box->SetIsTrigger(true);
        go->SetActive(true);
        enterToken = trigger->onEnter.Subscribe([this] { events.push_back("enter"); });
        exitToken = trigger->onExit.Subscribe([this] { events.push_back("exit"); });
    }

    std::vector<std::string> events;
    GenericTrigger* trigger = nullptr;
    // Declared after events and so destroyed before it, as the subscribed handlers write into that
    // list.
    engine::Subscription enterToken, exitToken;
};

TEST_F(TriggerTest, APawnWalkingInAndOutSwitchesTheTrigger) {
    Player* player = MakePlayer(Record("Player", Gang::Player, PawnType::Player), TileDirection(0));
    Step(4);
    // The trigger is brought to the player instead of the other way round. One unit up along the
    // player's own axis puts the body inside the box, which reaches 1.5 units each way.
    trigger->transform()->SetPosition(player->transform()->Position() + player->transform()->Up());
    Step(2);
    EXPECT_TRUE(trigger->Entered());
    EXPECT_EQ(events, std::vector<std::string>{"enter"});
    // The planet's centre is well away from the player on the surface, so the overlap ends.
    trigger->transform()->SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(trigger->Exited());
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(TriggerTest, OnlyCompatiblePawnsCount) {
    Player* player = MakePlayer(Record("Player", Gang::Player, PawnType::Player), TileDirection(0));
    Enemy* enemy = MakeEnemy(Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy), TileDirection(5));
    // An Enemy object with a Friend record: acceptance follows the pawn type in the record, not
    // the C++ class.
    Enemy* friendly = MakeEnemy(Record<NPCData>("Ally", Gang::Player, PawnType::Friend), TileDirection(9));
    const auto P = static_cast<std::int32_t>(PawnType::Player);
    const auto E = static_cast<std::int32_t>(PawnType::Enemy);
    const auto F = static_cast<std::int32_t>(PawnType::Friend);
    struct Case {
        std::int32_t compatible;
        bool player, enemy, friendly;
    };
    // The masks combine as bits, so E | F takes both types, and an empty mask accepts every pawn.
    const Case cases[] = {{P, true, false, false}, {E | F, false, true, true}, {0, true, true, true}};
    for (const Case& c : cases) {
        const std::map<Pawn*, bool> expected{{player, c.player}, {enemy, c.enemy}, {friendly, c.friendly}};
        for (const auto& [pawn, accepted] : expected) {
            // A new trigger for each pawn, so an earlier entry cannot make a later one count as
            // already inside.
            GameObject* go = GameObject::Create("Check");
            auto* check = go->AddComponent<GenericTrigger>();
            check->SetCompatiblePawns(c.compatible);
            int entered = 0;
            auto token = check->onEnter.Subscribe([&] { ++entered; });
            // Called directly, so the filter is tested without colliders or a physics frame.
            check->OnEnter(pawn);
            EXPECT_EQ(entered, accepted ? 1 : 0) << c.compatible << " " << pawn->name;
            EXPECT_EQ(check->Entered(), accepted);
        }
    }
}

TEST_F(TriggerTest, OnceFlagsAndDelays) {
    Player* player = MakePlayer(Record("Player", Gang::Player, PawnType::Player), TileDirection(0));
    trigger->enterOnlyOnce = true;
    trigger->OnEnter(player);
    trigger->OnEnter(player);  // already inside
    trigger->OnExit(player);
    trigger->OnEnter(player);  // once only
    trigger->OnExit(player);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
    trigger->OnEnter(player);
    trigger->OnExit(player);  // exits still fire: the trigger never re-entered
    // The refused entries left nothing to exit, so neither call adds an event.
    EXPECT_EQ(events.size(), 2u);

    // Emptied because the loop below waits for the first event.
    events.clear();
    auto* delayed = GameObject::Create("Delayed")->AddComponent<GenericTrigger>();
    auto token = delayed->onExit.Subscribe([this] { events.push_back("late exit"); });
    delayed->onExitDelay = Optional<float>(2, true);
    delayed->OnEnter(player);
    const float left = engine::Time::Time();
    delayed->OnExit(player);
    while (events.empty() && engine::Time::Time() < left + 3) Step();
    ASSERT_EQ(events.size(), 1u);
    // The delayed exit can fire only on a frame, so it may be off by up to one frame from the two
    // seconds.
    EXPECT_NEAR(engine::Time::Time() - left, 2, DT);
}

TEST_F(TriggerTest, AComingSoonMarkerShowsItsWidgetAndTeasesAtRandom) {
    Player* player = MakePlayer(Record("Player", Gang::Player, PawnType::Player), TileDirection(0));
    GameObject* widget = GameObject::Create("Widget");
    widget->SetActive(false);
    auto* ui = widget->AddComponent<ComingSoonUI>();
    auto* marker = GameObject::Create("Marker")->AddComponent<InteractableComingSoon>();
    marker->comingSoonUI = ui;
    marker->OnInteractionEnter(player);
    EXPECT_TRUE(widget->ActiveSelf());

    std::map<std::string, int> seen;
    WorldServices::Hooks hooks;
    hooks.showInfoPopup = [&](GameObject*, const std::string& text) { ++seen[text]; };
    WorldServices::SetHooks(hooks);
    // With an even pick, 600 presses over six messages give about 100 each, with a spread of about
    // 9. The limit of 60 lies some four spreads lower, so chance alone rarely fails it.
    for (int i = 0; i < 600; ++i) ui->ComingSoonButton();
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [text, count] : seen) {
        EXPECT_NE(std::find(ComingSoonUI::MESSAGES.begin(), ComingSoonUI::MESSAGES.end(), text), ComingSoonUI::MESSAGES.end());
        EXPECT_GT(count, 60) << text;
    }
}

}  // namespace
