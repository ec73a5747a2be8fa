// The pawn content as the game loads it by address: records with every movement slot and
// consistent squared ranges, and the player's and gangs' prefabs running on a planet, where the
// skin's animator parameters choose its clips and the clips' events reach the skin by name.
#include "PawnTestSupport.h"

#include "GameTypes.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetHandle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnParticles.h"
#include "world/pawns/PawnUI.h"

#include <filesystem>

namespace pawntest {
namespace {

using engine::AssetCatalogue;

// Counts the sound requests of pawns.
class CountingSounds : public IPawnSounds {
public:
    // The counts start at zero in each test, because the test framework builds a new fixture, and
    // with it a new counter object, for every test.
    int footsteps = 0;
    int swims = 0;
    int swings = 0;
    void PlayerDamage(PawnSoundSet) override {}
    void EnemyTakeDamage(bool, PawnSoundSet, engine::GameObject*) override {}
    void SwingTool(engine::GameObject*, PawnType) override { ++swings; }
    void BossSwingTool(engine::GameObject*) override {}
    void Footstep(PawnSoundSet, engine::GameObject*) override { ++footsteps; }
    void Swim(PawnSoundSet, engine::GameObject*) override { ++swims; }
    void GibDrop(int, int) override {}
    void PlayerAudioListener(Pawn*) override {}
};

// Tests load real records by address through Load, turn them into live bodies with Release, then
// step the world and read animators, health bars and sound counts.
class PawnContentTest : public PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        // The game's types are registered before the content roots are set and before a test can
        // load its first asset.
        RegisterGameTypes();
        std::vector<std::filesystem::path> roots{QV_CONTENT_DIR};
#ifdef QV_GENERATED_CONTENT_DIR
        roots.emplace_back(QV_GENERATED_CONTENT_DIR);  // the kit's character models
#endif
        AssetCatalogue::SetContentRoots(std::move(roots));
        // The services keep only the address of a fixture member, so it must not be called through
        // once the fixture is gone.
        PawnServices::I().sounds = &sounds;
    }
    void TearDown() override {
        // The handles go first, while the catalogue still exists. Left to the fixture's
        // destructor, they would be released only after Shutdown.
        handles.clear();
        PawnTest::TearDown();
        AssetCatalogue::Shutdown();
    }

    // Loads at once as a plain Object and casts to T, so an asset of another type comes back as
    // null, and callers must check. The handle is kept until TearDown, so the returned pointer can
    // be used for the whole test.
    template <class T>
    T* Load(const std::string& address) {
        auto handle = AssetCatalogue::LoadAssetNow<engine::Object>(address);
        T* asset = dynamic_cast<T*>(handle.Result());
        // Moving the handle empties the local one, so the result is read before this.
        handles.push_back(std::move(handle));
        return asset;
    }

    // A body of the record's template from its pool, placed and set up as a spawner does.
    template <class P>
    P* Release(PawnData& record, engine::Vector3 direction) {
        // Asking for the component type P lets one helper serve Player, Enemy or the base Pawn.
        // The record must already have a prefab, and a null from the pool is passed on to the
        // caller.
        P* body = PoolManager::Spawn(record.Prefab()->GetComponent<P>(), 1, 1);
        if (!body) return nullptr;
        const engine::Vector3 up = direction.Normalized();
        body->transform()->SetParent(planet.root->transform(), true);
        // Heights are measured from the origin, so the planet has to be centred there. A direction
        // of (0, 0, 2) normalizes to (0, 0, 1), which puts the body at (0, 0, RADIUS + 0.1) with
        // its local Y axis pointing along +Z, away from the ground.
        body->transform()->SetPositionAndRotation(up * (RADIUS + 0.1f), engine::Quaternion::FromToRotation({0, 1, 0}, up));
        // The record is set and the body joins the level before Initialize runs, so set-up starts
        // with both in place.
        body->SetData(&record);
        planet.level->AddLevelElement(body);
        body->Initialize(planet.level);
        return body;
    }

    CountingSounds sounds;
    std::vector<engine::AssetHandle<engine::Object>> handles;
};

TEST_F(PawnContentTest, EveryRecordHasItsMovementSlotsSkinsAndConsistentRanges) {
    for (const char* address : {"PlayerPawnData", "TrollPawnData", "BanditPawnData"}) {
        PawnData* record = Load<PawnData>(address);
        ASSERT_NE(record, nullptr) << address;
        // Walks the enum by number, which relies on its values being contiguous from 0 with
        // Underwater last. A movement type added after Underwater would not be checked here.
        for (int type = 0; type <= static_cast<int>(MovementType::Underwater); ++type)
            EXPECT_NE(record->MovementDatas().Get(static_cast<MovementType>(type)), nullptr) << address << " " << type;
        ASSERT_NE(record->Prefab(), nullptr) << address;
        EXPECT_NE(record->Prefab()->GetComponent<Pawn>(), nullptr) << address;
        ASSERT_NE(PawnSkin::OfTemplate(record->SkinPrefab()), nullptr) << address;
        EXPECT_NE(PawnSkin::OfTemplate(record->SkinPrefab())->GetAnimator(), nullptr) << address;
        // Only NPC records carry behaviour ranges; a record of another type skips this block.
        if (auto* npc = dynamic_cast<NPCData*>(record)) {
            const NPCBehaviourData* b = npc->BehaviourData();
            ASSERT_NE(b, nullptr) << address;
            // Each range is paired with its square, so a square left stale after a range changed
            // is caught. The tolerance is absolute: a range of 5 needs a square between 24.999 and
            // 25.001.
            for (auto [range, square] : {std::pair{b->VisibilityRange(), b->VisibilityRangeSqr()},
                                         std::pair{b->AttackRange(), b->AttackRangeSqr()},
                                         std::pair{b->ExitRange(), b->ExitRangeSqr()},
                                         std::pair{b->HomeRange(), b->HomeRangeSqr()},
                                         std::pair{b->HomeDistanceMax(), b->HomeDistanceMaxSqr()},
                                         std::pair{b->NodeReachedRange(), b->NodeReachedRangeSqr()}})
                EXPECT_NEAR(square, range * range, 1e-3f) << address;
        }
    }
    EXPECT_NE(Load<PawnData>("PlayerPawnData")->Prefab()->GetComponent<Player>(), nullptr);
    EXPECT_NE(Load<NPCData>("TrollPawnData")->Gang(), Load<NPCData>("BanditPawnData")->Gang());
}

TEST_F(PawnContentTest, TheGangsPrefabsWalkTheirAnimatorsAndTheirClipsEventsReachTheSkin) {
    NPCData* troll = Load<NPCData>("TrollPawnData");
    ASSERT_NE(troll, nullptr);
    troll->Setup(nullptr, catalogues.assets);
    Enemy* body = Release<Enemy>(*troll, TileDirection(9));
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->SkinSet());
    PawnSkin* skin = body->Skin();
    EXPECT_EQ(skin->gameObject()->name, "TrollSkin");
    EXPECT_EQ(body->gameObject()->name, "TrollBody");
    engine::Animator& animator = *skin->GetAnimator();
    Step(4);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Walking: the speed parameter takes the walk, whose footsteps reach the sound manager.
    for (int i = 0; i < 40; ++i) {
        // The move is requested again before every step, and forty steps give the speed parameter
        // time to rise and the walk clip time to reach a footstep event.
        body->Movement()->MoveInDirection({0, 0, 1}, 1, false);
        Step();
    }
    EXPECT_GT(animator.GetFloat("SpeedZ"), 0.3f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // The exact number depends on the clip's timing, so one footstep is enough to prove the path
    // from clip event through skin to sound service.
    EXPECT_GT(sounds.footsteps, 0);
    // A swing: the action's animation plays and its finishing event ends the action.
    body->Movement()->SetMovementCooldown(10);
    // These steps let the walk die down, so the state checked after the swing starts is not a
    // leftover of walking.
    Step(30);
    // The action is started directly, since no enemy stands near for the pawn's own search to
    // find.
    body->Actions()->ExecuteAction(PawnAction::UsingTool, 0, 1, 0);
    Step(2);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Axe"));
    EXPECT_EQ(body->Actions()->CurrentAction(), PawnAction::UsingTool);
    // Nothing calls FinishAction by hand here: the clip has to raise its own finishing event
    // within this second, or the pawn stays in UsingTool.
    RunUntil(engine::Time::Time() + 1);
    EXPECT_EQ(body->Actions()->CurrentAction(), PawnAction::Idle);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Death gives the skin back to its pool.
    body->Kill();
    // The skin pointer was taken before the death, when the body still had it. A pooled skin is
    // deactivated, not destroyed, so it can still be read.
    EXPECT_FALSE(skin->gameObject()->ActiveSelf());
    EXPECT_FALSE(body->SkinSet());
}

// The health bar (a small world-space canvas) is hidden at first and fades in once a hit moves it.
TEST_F(PawnContentTest, TheHealthBarIsAWorldCanvasThatFadesInOnAHit) {
    NPCData* troll = Load<NPCData>("TrollPawnData");
    ASSERT_NE(troll, nullptr);
    troll->Setup(nullptr, catalogues.assets);
    Enemy* body = Release<Enemy>(*troll, TileDirection(9));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->UI(), nullptr);
    engine::Canvas* bar = body->UI()->canvas.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->renderMode, engine::RenderMode::WorldSpace);
    auto* group = bar->gameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    Step(2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // The hit is sized from the record's full health, so the test keeps working when that number
    // is tuned.
    body->Damage(body->Health()->HealthFull() * 0.5f, AttackType::Melee, nullptr);
    // Few enough steps that the fade has begun but not ended; a fade as short as three steps would
    // break the check below 1.
    Step(3);
    EXPECT_TRUE(body->UI()->HealthBarEnabled());
    EXPECT_GT(group->Alpha(), 0);
    EXPECT_LT(group->Alpha(), 1);  // fading in
    // Converts 0.3 s to whole steps, dropping any fraction. The three steps already taken count
    // towards the fade too, so it may last slightly longer than 0.3 s.
    Step(static_cast<int>(0.3f / DT));
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

#ifdef QV_GENERATED_CONTENT_DIR
// What is seen of a pawn is the kit's character: its model is copied under the skin, the hands
// and the body points are the model's nodes, and walking moves its legs.
TEST_F(PawnContentTest, EverySkinShowsItsCharacterModelAndWalkingMovesItsLegs) {
    for (const char* address : {"PlayerPawnData", "TrollPawnData", "BanditPawnData"}) {
        SCOPED_TRACE(address);
        PawnData* record = Load<PawnData>(address);
        ASSERT_NE(record, nullptr);
        record->Setup(nullptr, catalogues.assets);
        // Asking for the base Pawn finds whichever pawn class the prefab holds, so the player and
        // both gangs share this loop.
        Pawn* body = Release<Pawn>(*record, TileDirection(9));
        ASSERT_NE(body, nullptr);
        PawnSkin* skin = body->Skin();
        ASSERT_NE(skin, nullptr);
        engine::GameObject* model = skin->ModelInstance();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->ActiveInHierarchy());
        EXPECT_GE(model->GetComponentsInChildren<engine::MeshRenderer>().size(), 5u);
        for (engine::Transform* point : {skin->RightHandPoint(), skin->LeftHandPoint(), skin->CenterPoint()}) {
            bool underModel = false;
            // Climbs from the point to the root of the hierarchy. It succeeds if the model is the
            // point itself or one of its ancestors, and fails for a point that hangs elsewhere
            // under the skin.
            for (engine::Transform* t = point; t; t = t->Parent()) underModel = underModel || t == model->transform();
            EXPECT_TRUE(underModel) << point->gameObject()->name;
        }
        engine::Transform* leg = nullptr;
        // The node is found by its exact name, so renaming it in the model stops the test at the
        // assertion below.
        for (engine::Transform* t : model->GetComponentsInChildren<engine::Transform>())
            if (t->gameObject()->name == "LegLeft") leg = t;
        ASSERT_NE(leg, nullptr);
        std::vector<engine::Quaternion> poses;
        for (int i = 0; i < 40; ++i) {
            body->Movement()->MoveInDirection({0, 0, 1}, 1, false);
            Step();
            poses.push_back(leg->LocalRotation());
        }
        // One pose that differs from the first is enough, so it does not matter if the leg swings
        // back through its starting pose.
        const bool swings = std::any_of(poses.begin(), poses.end(), [&](engine::Quaternion q) { return q != poses.front(); });
        EXPECT_TRUE(swings) << "the walk clip moves the leg";
        // The next record's body is released on the same tile, so this one is killed first.
        body->Kill();
    }
}
#endif

TEST_F(PawnContentTest, ThePlayersPrefabSwimsWithItsAnimator) {
    PawnData* record = Load<PawnData>("PlayerPawnData");
    ASSERT_NE(record, nullptr);
    record->Setup(nullptr, catalogues.assets);
    // The tile becomes water before the player is released onto it, so the player is over water
    // from its first step.
    SetLayer(TileAt(25), WATER);
    Player* player = Release<Player>(*record, TileDirection(25));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->UI(), nullptr);
    Step(20);
    // Compares addresses: the movement data in use must be the record's own water slot, not merely
    // one with equal values.
    EXPECT_EQ(player->Movement()->GetMovementData(), record->MovementDatas().water.Get());
    EXPECT_EQ(player->Skin()->GetAnimator()->GetInteger("MovementType"), 1);
    EXPECT_TRUE(player->Skin()->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Swim"));
    // No movement is requested in this test, so the sound has to come from the swim clip playing
    // while the player stays put.
    EXPECT_GT(sounds.swims, 0);
}

}  // namespace
}  // namespace pawntest
