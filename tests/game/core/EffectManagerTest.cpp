// Particle effects: templates and scene instances, delays and durations on game time, the end
// one frame after the last particle, the trash, and missing effect objects.
#include "PoolsTestFixture.h"

#include "engine/assets/AssetHandle.h"
#include "engine/core/Debug.h"

#include <memory>
#include <vector>

namespace poolstest {
namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;
using engine::Vector3;

// Counts the raises of an effect's events and the game time of the latest ones.
struct EventCounts {
    int started = 0;
    int ended = 0;
    float startedAt = -1;
    float endedAt = -1;
    engine::Subscription startToken, endToken;

    void Listen(const Effect& effect) {
        startToken = effect.events.onStart->Subscribe([this] {
            ++started;
            startedAt = engine::Time::Time();
        });
        endToken = effect.events.onEnd->Subscribe([this] {
            ++ended;
            endedAt = engine::Time::Time();
        });
    }
};

class EffectManagerTest : public PoolsTest {
protected:
    void SetUp() override {
        PoolsTest::SetUp();
        ASSERT_TRUE(LoadGameScene());
        burst = engine::AssetCatalogue::LoadAssetNow<GameObject>("PoolTestEffect");
        ASSERT_NE(burst.Result(), nullptr);
    }

    Effect FromTemplate(float delay, float duration) const {
        Effect effect;
        effect.effect = burst.Result();
        effect.delay = delay;
        effect.duration = duration;
        return effect;
    }

    static std::vector<GameObject*> Children(engine::Transform* parent) {
        std::vector<GameObject*> children;
        for (int i = 0; i < parent->ChildCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
        return children;
    }

    engine::AssetHandle<GameObject> burst;
};

TEST_F(EffectManagerTest, ATemplateGivesANewObjectAtThePoseThatIsTrashedOneFrameAfterItsLastParticle) {
    const Effect effect = FromTemplate(0, 0);
    EventCounts counts;
    counts.Listen(effect);
    ASSERT_TRUE(EffectManager::Spawn(effect, Vector3{4, 0, 0}, true));

    // No delay: made and started within the call.
    const auto made = Children(EffectManager::EffectHolder());
    ASSERT_EQ(made.size(), 1u);
    Ref<GameObject> object(made[0]);
    EXPECT_EQ(object->name, "Burst(Clone)");
    EXPECT_EQ(object->transform()->Position(), (Vector3{4, 0, 0}));
    EXPECT_EQ(counts.started, 1);
    auto* system = object->GetComponent<ParticleSystem>();

    // The child's cycle is the longer one; the effect ends one frame after the frame that first
    // sees no system alive.
    int deadAfter = -1, endedAfter = -1;
    for (int frame = 1; frame <= 20 && endedAfter < 0; ++frame) {
        Step();
        if (deadAfter < 0 && !system->IsAlive(true)) deadAfter = frame;
        if (counts.ended > 0) endedAfter = frame;
    }
    ASSERT_GT(deadAfter, 0);
    EXPECT_GE(deadAfter * DT, 0.75f);
    EXPECT_EQ(endedAfter, deadAfter + 2);
    EXPECT_EQ(counts.ended, 1);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->transform()->Parent(), TrashManager::TrashHolder());
}

TEST_F(EffectManagerTest, DelayAndDurationCountGameTime) {
    const Effect effect = FromTemplate(0.5f, 1.0f);
    EventCounts counts;
    counts.Listen(effect);
    GameObject* stage = Find("Stage");
    ASSERT_TRUE(EffectManager::Spawn(effect, stage->transform(), false));

    // With the game clock standing still it never starts.
    engine::Time::SetTimeScale(0);
    Step(40);
    EXPECT_EQ(counts.started, 0);
    EXPECT_EQ(stage->transform()->ChildCount(), 0);

    engine::Time::SetTimeScale(1);
    const float resumedAt = engine::Time::Time();
    while (counts.ended == 0 && engine::Time::Time() < resumedAt + 5) Step();
    EXPECT_GE(counts.startedAt, resumedAt + 0.5f);
    EXPECT_LE(counts.startedAt, resumedAt + 0.5f + DT);
    EXPECT_GE(counts.endedAt, counts.startedAt + 1.0f);
    EXPECT_LE(counts.endedAt, counts.startedAt + 1.0f + DT);
    // Not trashed: it stays where it was made.
    ASSERT_EQ(stage->transform()->ChildCount(), 1);
    EXPECT_TRUE(stage->transform()->GetChild(0)->gameObject()->ActiveSelf());

    // A reload of the game scene ends the routines that are still waiting.
    ASSERT_TRUE(EffectManager::Spawn(FromTemplate(0, 10), Vector3::Zero(), false));
    const Effect waiting = FromTemplate(2, 0);
    EventCounts waitingCounts;
    waitingCounts.Listen(waiting);
    ASSERT_TRUE(EffectManager::Spawn(waiting, false));
    ASSERT_TRUE(LoadGameScene());
    Step(40);
    EXPECT_EQ(waitingCounts.started, 0);
    EXPECT_EQ(Children(EffectManager::EffectHolder()).size(), 0u);
}

TEST_F(EffectManagerTest, ASceneInstanceIsShownInPlaceAndEachSpawnRunsItsOwnRoutine) {
    GameObject* sceneEffect = Find("SceneEffect");
    ASSERT_FALSE(sceneEffect->ActiveSelf());
    auto* system = sceneEffect->GetComponent<ParticleSystem>();
    Effect effect;
    effect.effect = sceneEffect;
    EventCounts counts;
    counts.Listen(effect);

    // Inactive: activated (its system plays on awake), moved under the holder in place.
    ASSERT_TRUE(EffectManager::Spawn(effect, Vector3{9, 9, 9}, false));
    EXPECT_TRUE(sceneEffect->ActiveSelf());
    EXPECT_EQ(sceneEffect->transform()->Parent(), EffectManager::EffectHolder());
    EXPECT_EQ(sceneEffect->transform()->Position(), (Vector3{3, 0, 0}));
    EXPECT_TRUE(system->IsEmitting());
    Step(2);
    const float into = system->Time();
    EXPECT_GT(into, 0);

    // Active and still running: its systems start over and a second routine runs.
    ASSERT_TRUE(EffectManager::Spawn(effect, false));
    EXPECT_LT(system->Time(), into);
    EXPECT_EQ(counts.started, 2);
    Step(20);
    EXPECT_EQ(counts.ended, 2);
    EXPECT_EQ(Children(EffectManager::EffectHolder()).size(), 1u);  // no copy was made
    EXPECT_TRUE(sceneEffect->ActiveSelf());

    // Play and Stop reach the same systems.
    EffectManager::Play(effect);
    EXPECT_TRUE(system->IsEmitting());
    EffectManager::Stop(std::span<const Effect>(&effect, 1));
    EXPECT_FALSE(system->IsEmitting());
}

TEST_F(EffectManagerTest, AMissingEffectObjectIsReportedAndTheOthersOfAListStillSpawn) {
    engine::LogCapture log;
    EXPECT_FALSE(EffectManager::Spawn(static_cast<GameObject*>(nullptr), 0, 0, nullptr, nullptr, true));
    EXPECT_TRUE(log.Contains("Effect you are trying to spawn is null", engine::LogType::Error));
    log.Clear();

    GameObject* gone = GameObject::Create("Gone");
    Effect destroyed;
    destroyed.effect = gone;
    engine::Object::DestroyImmediate(gone);
    const std::vector<Effect> effects{Effect{}, destroyed, FromTemplate(0, 0)};
    EffectManager::Spawn(effects, Vector3{0, 1, 0}, engine::Vector3{0, 90, 0}, true);
    EXPECT_EQ(log.Entries().size(), 2u);
    const auto made = Children(EffectManager::EffectHolder());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->transform()->EulerAngles().y, 90, 1e-3);

    // Before the effect manager has a game manager, nothing can run.
    EffectManager::Initialize(nullptr, nullptr);
    EXPECT_FALSE(EffectManager::Spawn(FromTemplate(0, 0), true));
}

}  // namespace
}  // namespace poolstest
