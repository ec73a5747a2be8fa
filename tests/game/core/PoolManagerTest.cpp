// Object pools: growth, hand-out order, returns by component or scene object, expiry on game
// time, the scene restart, re-entrant returns, and objects destroyed from outside.
#include "PoolsTestFixture.h"

#include "engine/assets/AssetHandle.h"
#include "engine/core/Debug.h"

#include <vector>

namespace poolstest {
namespace {

using engine::GameObject;
using engine::Ref;

class PoolManagerTest : public PoolsTest {
protected:
    void SetUp() override {
        PoolsTest::SetUp();
        ASSERT_TRUE(LoadGameScene());
        pawn = engine::AssetCatalogue::LoadAssetNow<GameObject>("PoolTestPawn");
        ASSERT_NE(Template(), nullptr);
    }

    GameObject* Template() const { return pawn.Result(); }
    PoolProbe* TemplateProbe() const { return Template()->GetComponent<PoolProbe>(); }
    static PoolManager::GenericPool& PoolOf(GameObject* prefab) { return *PoolManager::FindPool(prefab); }
    static int Active(GameObject* prefab) { return static_cast<int>(PoolOf(prefab).ActiveObjects().size()); }
    static int Inactive(GameObject* prefab) { return static_cast<int>(PoolOf(prefab).InactiveObjects().size()); }

    // Runs frames until the game clock has reached `time`.
    static void RunUntil(float time) {
        while (engine::Time::Time() < time) Step();
    }

    engine::AssetHandle<GameObject> pawn;
};

TEST_F(PoolManagerTest, APoolGrowsByItsStepWhenEmptyAndHandsOutTheOldestFirst) {
    // The first spawn makes the initial objects and hands out the first one.
    PoolProbe* first = PoolManager::Spawn(TemplateProbe(), 3, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Active(Template()), 1);
    EXPECT_EQ(Inactive(Template()), 2);
    EXPECT_EQ(first->spawns, 1);
    EXPECT_TRUE(first->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(first->transform()->Parent(), PoolManager::PoolHolder());
    EXPECT_EQ(first->gameObject()->name, "Pawn(Clone)");
    const GameObject* secondInLine = PoolOf(Template()).InactiveObjects().front().object.Get();
    EXPECT_EQ(PoolManager::Spawn(TemplateProbe(), 3, 3)->gameObject(), secondInLine);
    PoolManager::Spawn(TemplateProbe(), 3, 3);
    // The fourth with none returned makes three more; the initial size counts only once.
    PoolManager::Spawn(TemplateProbe(), 10, 3);
    EXPECT_EQ(Active(Template()), 4);
    EXPECT_EQ(Inactive(Template()), 2);
    EXPECT_EQ(PoolManager::PoolCount(), 1);

    // A growth step below 1 grows by 1.
    GameObject* other = Find("Stage");
    for (const int step : {0, -5}) {
        PoolManager::Spawn(other, 0, step);
        EXPECT_EQ(Inactive(other), 0) << step;
    }
    EXPECT_EQ(Active(other), 2);
}

TEST_F(PoolManagerTest, ReturnParksTheObjectOnceAndBySceneObjectReachesTheComponentsPool) {
    GameObject* stage = Find("Stage");
    PoolProbe* probe = PoolManager::Spawn(TemplateProbe(), 1, 1);
    probe->transform()->SetParent(stage->transform(), false);
    probe->transform()->SetLocalPosition({5, 0, 0});

    // Spawned through the component, returned through the scene objects: one pool.
    PoolManager::Return(Template(), probe->gameObject());
    EXPECT_EQ(PoolManager::PoolCount(), 1);
    EXPECT_EQ(Active(Template()), 0);
    ASSERT_EQ(Inactive(Template()), 1);
    EXPECT_FALSE(probe->gameObject()->ActiveSelf());
    EXPECT_EQ(probe->transform()->Parent(), PoolManager::PoolHolder());
    EXPECT_EQ(probe->returns, 1);

    // Twice, or an object the pool never handed out: nothing.
    PoolManager::Return(TemplateProbe(), probe);
    PoolManager::Return(TemplateProbe(), stage->GetComponent<PoolProbe>());
    EXPECT_EQ(probe->returns, 1);
    EXPECT_EQ(Inactive(Template()), 1);

    // The scene object's form gets the same pool, and the same object back.
    GameObject* again = PoolManager::Spawn(Template(), 1, 1);
    EXPECT_EQ(again, probe->gameObject());
    EXPECT_EQ(probe->spawns, 2);
    EXPECT_EQ(PoolManager::GetPool<PoolProbe>(Template()), &PoolManager::GetPoolUnsafe<PoolProbe>(Template()));
    EXPECT_EQ(PoolManager::GetPool<GameObject>(Template()), nullptr);
}

TEST_F(PoolManagerTest, ReturnToATemplateWithoutAPoolWarnsAndTrashesTheObject) {
    engine::LogCapture log;
    GameObject* stray = GameObject::Create("Stray", Find("Stage")->transform());
    PoolManager::Return(Template(), stray);
    EXPECT_TRUE(log.Contains("Pool not found for prefab (Pawn)", engine::LogType::Warning));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].context, stray);
    EXPECT_FALSE(stray->ActiveSelf());
    EXPECT_EQ(stray->transform()->Parent(), TrashManager::TrashHolder());
}

TEST_F(PoolManagerTest, AnInactiveObjectExpiresTwentySecondsAfterItsReturnInGameTime) {
    PoolProbe* kept = PoolManager::Spawn(TemplateProbe(), 2, 1);
    PoolProbe* returned = PoolManager::Spawn(TemplateProbe(), 2, 1);
    Ref<GameObject> keptObject(kept->gameObject()), returnedObject(returned->gameObject());
    RunUntil(5);
    PoolManager::Return(TemplateProbe(), returned);  // expires at 25

    // The clock stands still at time scale 0: nothing expires however many frames run.
    engine::Time::SetTimeScale(0);
    Step(400);
    engine::Time::SetTimeScale(1);
    RunUntil(24);
    PoolManager::CleanPools();
    Step();
    EXPECT_TRUE(returnedObject);

    // Handed out again and returned, it starts a new 20 s.
    PoolManager::Spawn(TemplateProbe(), 2, 1);
    PoolManager::Return(TemplateProbe(), returned);
    const float returnedAt = engine::Time::Time();
    RunUntil(returnedAt + 19);
    PoolManager::CleanPools();
    Step();
    EXPECT_TRUE(returnedObject);
    RunUntil(returnedAt + 20.5f);
    PoolManager::CleanPools();
    Step();
    EXPECT_FALSE(returnedObject);
    EXPECT_TRUE(keptObject);  // handed out: never cleaned
    EXPECT_EQ(Inactive(Template()), 0);

    // An empty pool refills on the next spawn.
    EXPECT_NE(PoolManager::Spawn(TemplateProbe(), 2, 1), nullptr);
    EXPECT_EQ(PoolManager::PoolCount(), 1);
}

TEST_F(PoolManagerTest, ARestartReturnsEveryObjectOutAndNoneKeepsAHoldOnTheReloadedScene) {
    GameObject* stage = Find("Stage");
    std::vector<Ref<PoolProbe>> pawns;
    for (int i = 0; i < 3; ++i) {
        PoolProbe* p = PoolManager::Spawn(TemplateProbe(), 3, 1);
        p->transform()->SetParent(stage->transform(), true);
        p->sceneObject = stage;
        pawns.emplace_back(p);
    }
    PoolManager::CleanPools();
    PoolManager::ResetPools();
    const float restartedAt = engine::Time::Time();
    ASSERT_TRUE(LoadGameScene());
    Step();

    for (const Ref<PoolProbe>& p : pawns) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->gameObject()->ActiveSelf());
        EXPECT_EQ(p->transform()->Parent(), PoolManager::PoolHolder());
        EXPECT_EQ(p->returns, 1);
        EXPECT_EQ(p->sceneObject, nullptr);
    }
    EXPECT_EQ(Active(Template()), 0);
    // Each expires 20 s after the restart, and they are handed out again.
    ASSERT_EQ(Inactive(Template()), 3);
    for (const auto& entry : PoolOf(Template()).InactiveObjects())
        EXPECT_FLOAT_EQ(entry.expiry, restartedAt + PoolManager::DESTROY_DELAY);
    for (int i = 0; i < 3; ++i) EXPECT_NE(PoolManager::Spawn(TemplateProbe(), 3, 1), nullptr);
    EXPECT_EQ(Inactive(Template()), 0);
}

TEST_F(PoolManagerTest, OnReturnMayGiveBackOtherObjectsOfAnyPool) {
    GameObject* stage = Find("Stage");
    std::vector<PoolProbe*> pawns;
    for (int i = 0; i < 4; ++i) pawns.push_back(PoolManager::Spawn(TemplateProbe(), 1, 1));
    GameObject* tool = PoolManager::Spawn(stage, 1, 1);
    // The last one out gives back the first two and the tool, as a skin gives back its tools.
    pawns[3]->onReturn = [&] {
        PoolManager::Return(TemplateProbe(), pawns[0]);
        PoolManager::Return(TemplateProbe(), pawns[1]);
        PoolManager::Return(stage, tool);
    };
    PoolManager::ResetPools();
    EXPECT_EQ(Active(Template()), 0);
    EXPECT_EQ(Inactive(Template()), 4);
    EXPECT_EQ(Active(stage), 0);
    for (PoolProbe* p : pawns) EXPECT_EQ(p->returns, 1);
}

TEST_F(PoolManagerTest, ObjectsDestroyedFromOutsideDropOutOfTheirPool) {
    PoolProbe* out = PoolManager::Spawn(TemplateProbe(), 3, 1);
    Ref<GameObject> parked(PoolOf(Template()).InactiveObjects().front().object);
    engine::Object::Destroy(parked.Get());
    engine::Object::Destroy(out->gameObject());
    Step();
    EXPECT_FALSE(parked);
    // The dead one at the front is skipped; a reset passes over the dead one handed out.
    PoolProbe* next = PoolManager::Spawn(TemplateProbe(), 3, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->gameObject()->ActiveSelf());
    PoolManager::ResetPools();
    PoolManager::CleanPools();
    EXPECT_EQ(Active(Template()), 0);
    ASSERT_EQ(Inactive(Template()), 1);
    EXPECT_EQ(PoolOf(Template()).InactiveObjects().front().object.Get(), next->gameObject());
}

TEST_F(PoolManagerTest, ANullTemplateIsRefused) {
    engine::LogCapture log;
    EXPECT_EQ(PoolManager::Spawn(static_cast<PoolProbe*>(nullptr), 1, 1), nullptr);
    EXPECT_TRUE(log.Contains("A pool needs a template", engine::LogType::Error));
    EXPECT_EQ(PoolManager::PoolCount(), 0);
}

}  // namespace
}  // namespace poolstest
