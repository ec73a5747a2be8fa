/*
 * Runs particle systems and trails through headless frames and checks their state at known
 * moments. A test configures a system on an inactive object, activates it, and then advances time
 * in fixed steps, so births and deaths can be worked out by hand. The engine's application state
 * is global, so the fixture shuts it down around each test. Most tests turn on the difference
 * between emitting, playing and alive: a cycle can be over while its particles still live, and a
 * stopped system can still be alive.
 */
#include "engine/assets/RefCodec.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::ParticleSystemStopBehavior;

namespace {

// Eight frames make exactly one second with no rounding drift, which lets the tests check the very
// frame on which a lifetime ends.
constexpr float DT = 0.125f;  // exact in binary

class ParticleSystemTest : public ::testing::Test {
protected:
    // Shutting down before the test as well as after it means that objects left by anything that
    // ran earlier in the process cannot take part in these frames.
    void SetUp() override { engine::Application::Shutdown(); }
    void TearDown() override { engine::Application::Shutdown(); }

    static void Frames(int n, float dt = DT) { engine::Application::RunHeadless(n, dt); }

    // A system made on an inactive object, configured, then activated (as a prefab would be).
    static ParticleSystem* Make(void (*configure)(ParticleSystem&), engine::Transform* parent = nullptr,
                                const char* name = "Effect") {
        GameObject* go = GameObject::Create(name, parent);
        // The object must be inactive before the component is added; otherwise playOnAwake could
        // act on the default settings before configure has run. The configure argument is a plain
        // function pointer, so the lambdas passed in cannot capture anything.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        configure(*ps);
        go->SetActive(true);
        return ps;
    }

    // One burst of 5 at time 0 with a 2 s lifetime in a 1 s cycle. Emission ends at t = 1 and the
    // particles die at t = 2, which leaves a second in which the system is alive but not emitting.
    static void OneShot(ParticleSystem& ps) {
        ps.duration = 1;
        ps.looping = false;
        ps.rateOverTime = 0;
        ps.startLifetime = 2;
        ps.bursts = {ParticleBurst{0, 5, 1, 0.01f}};
    }
};

TEST_F(ParticleSystemTest, AliveEndsWhenTheLastBurstParticleWouldDie) {
    ParticleSystem* ps = Make(OneShot);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // A burst due at time 0 fires within the first frame, so the particles exist once that frame
    // is done.
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
    Frames(7);  // t = 1: the cycle ends
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    Frames(7);  // t = 1.875
    EXPECT_TRUE(ps->IsAlive());
    Frames(1);  // t = 2: born at 0 with 2 s to live
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->ParticleCount(), 0);
    Frames(1);
    // The stopped state is checked one frame after the last death; at t = 2 the test asks only
    // about IsAlive and the count.
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, AliveEndsWhenTheLastRateParticleWouldDie) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.duration = 1;
        p.looping = false;
        p.rateOverTime = 10;
        p.startLifetime = 0.5f;
    });
    Frames(4);  // t = 0.5: born at 0.1 .. 0.5
    EXPECT_EQ(ps->ParticleCount(), 5);
    Frames(1);  // the one born at 0.1 is gone
    // At t = 0.625 the count is unchanged because one particle died (0.1 + 0.5 = 0.6) and another
    // was born at 0.6.
    EXPECT_EQ(ps->ParticleCount(), 5);
    // Births carry their exact time inside the frame: 0.2 + 0.5 - 0.625 = 0.075. Starting the
    // particle's age at the frame boundary would give a different remainder. Index 0 holds the
    // oldest particle here.
    EXPECT_NEAR(ps->Particles()[0].remainingLifetime, 0.075f, 1e-6f);  // the oldest, born at 0.2
    Frames(6);  // t = 1.375: the last one was born at 1.0
    EXPECT_TRUE(ps->IsAlive());
    Frames(1);  // t = 1.5
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingStopAndClear) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.duration = 0.5f;
        p.startLifetime = 1;
        p.rateOverTime = 8;
    });
    // 40 frames are 5 s, or ten cycles of 0.5 s. Looping is not set above, so this also relies on
    // it being on by default.
    Frames(40);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->IsEmitting());
    EXPECT_EQ(ps->ParticleCount(), 8);  // a steady state: 8 a second living 1 s
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());  // its particles live on
    // 8 frames are 1 s, the full lifetime, so even a particle born just before Stop is gone.
    Frames(8);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Frames(4);
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, PlayWhileEmittingDoesNothingAndRestartsAFinishedCycle) {
    ParticleSystem* ps = Make(OneShot);
    Frames(4);
    // Restarting here would reset the time to 0 and fire the burst again; the time must stay at 4
    // * 0.125 = 0.5.
    ps->Play();  // still emitting: nothing
    EXPECT_FLOAT_EQ(ps->Time(), 0.5f);
    Frames(6);  // t = 1.25: the cycle is over, the particles live
    ASSERT_FALSE(ps->IsEmitting());
    // Play restarts a finished cycle without clearing: the time returns to 0 while the first 5
    // particles, due to die at t = 2, stay.
    ps->Play();
    EXPECT_TRUE(ps->IsEmitting());
    EXPECT_FLOAT_EQ(ps->Time(), 0);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 10);  // a new burst beside the old particles
}

TEST_F(ParticleSystemTest, StartDelayCountsAsAlive) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        OneShot(p);
        p.startDelay = 0.5f;
    });
    Frames(4);  // t = 0.5: the delay has just passed
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->IsPlaying());
    // The burst falls exactly on the end of this frame and belongs to the next one, so nothing has
    // been born yet, but the waiting system still counts as alive.
    EXPECT_EQ(ps->ParticleCount(), 0);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
    Frames(14);  // t = 2.375: born at 0.5 with 2 s to live
    EXPECT_TRUE(ps->IsAlive());
    // The 20th frame reaches t = 2.5, which is the 0.5 s delay plus the 2 s lifetime.
    Frames(1);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenTakePartWhenAsked) {
    // The parent emits nothing itself, so when IsAlive(true) holds after its cycle, the answer can
    // come only from the child.
    ParticleSystem* parent = Make([](ParticleSystem& p) {
        p.duration = 0.25f;
        p.looping = false;
        p.rateOverTime = 0;
        p.playOnAwake = false;
    });
    ParticleSystem* child = Make(
        [](ParticleSystem& p) {
            OneShot(p);
            p.playOnAwake = false;
        },
        parent->transform(), "Sparks");
    EXPECT_FALSE(parent->IsAlive());
    // The false argument leaves the children out.
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    // Play does nothing on a system that is already emitting, so the parent is stopped first to
    // make the next call a fresh start.
    parent->Stop();
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    // 0.5 s is past the parent's 0.25 s cycle but well within the child's 2 s lifetimes.
    Frames(4);  // the parent's cycle is over; the child's particles live on
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
    // Children on inactive objects are left out.
    child->gameObject()->SetActive(false);
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDeactivation) {
    ParticleSystem* ps = Make(OneShot);
    ParticleSystem* idle = Make([](ParticleSystem& p) {
        OneShot(p);
        p.playOnAwake = false;
    });
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(idle->IsStopped());
    Frames(2);
    ps->gameObject()->SetActive(false);  // stopped and cleared
    EXPECT_FALSE(ps->IsAlive());
    Frames(2);
    ps->gameObject()->SetActive(true);  // plays again from the start
    // Deactivation does not act as a pause: the time is back at 0, not at the 0.25 s reached
    // before.
    EXPECT_FLOAT_EQ(ps->Time(), 0);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, PauseTimeScaleAndUnscaledTime) {
    ParticleSystem* scaled = Make(OneShot);
    ParticleSystem* unscaled = Make([](ParticleSystem& p) {
        OneShot(p);
        p.useUnscaledTime = true;
    });
    Frames(1);
    engine::Time::SetTimeScale(0);
    // Scaled time stands still for these frames, while the unscaled system gains 4 * 0.125 = 0.5 s
    // on top of its first 0.125.
    Frames(4);
    EXPECT_FLOAT_EQ(scaled->Time(), 0.125f);
    EXPECT_FLOAT_EQ(unscaled->Time(), 0.625f);
    engine::Time::SetTimeScale(1);
    scaled->Pause();
    Frames(4);
    EXPECT_TRUE(scaled->IsPaused());
    EXPECT_FLOAT_EQ(scaled->Time(), 0.125f);
    // Pausing freezes the particles along with the clock: 2 - 0.125 = 1.875 remains.
    EXPECT_FLOAT_EQ(scaled->Particles()[0].remainingLifetime, 1.875f);
    // Play on a paused system carries on from 0.125 instead of starting over, so one frame later
    // the time is 0.25.
    scaled->Play();  // resumes
    Frames(1);
    EXPECT_FLOAT_EQ(scaled->Time(), 0.25f);
}

TEST_F(ParticleSystemTest, TheGamesRandomSequenceIsLeftAlone) {
    engine::Random::InitState(42);
    // The lifetime, speed and rate below are real ranges, so the system has to draw random values.
    // An unchanged count shows that it takes them from a source other than the shared generator,
    // which keeps seeded gameplay repeatable whatever effects are on screen.
    const auto draws = engine::Random::DrawCount();
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startLifetime = {1, 3};
        p.startSpeed = {2, 4};
        p.rateOverTime = {20, 40};
    });
    Frames(20);
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_EQ(engine::Random::DrawCount(), draws);
    for (const auto& p : ps->Particles()) {
        EXPECT_GE(p.startLifetime, 1);
        EXPECT_LE(p.startLifetime, 3);
    }
}

TEST_F(ParticleSystemTest, EmitAndTheParticleCap) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.maxParticles = 3;
        p.startLifetime = 1;
        p.startSpeed = 2;
    });
    // Emit works on a system that is not playing. The cap of 3 silently drops the other 2
    // particles.
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 3);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
    Frames(4);  // they move along the forward axis and die after their lifetime
    // 0.5 s at speed 2 moves a particle 1 unit along z.
    EXPECT_FLOAT_EQ(ps->Particles()[0].position.z, 1);
    Frames(4);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, AuthoredFieldsReadFromADocument) {
    GameObject* go = GameObject::Create("Dust");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    engine::Json fields;
    // The object stays inactive while the fields are read, so the system starts with the values
    // from the document. The enum is given as a number, 1 standing for World.
    ASSERT_TRUE(engine::ParseJsonObject(R"({"duration": 1, "looping": false, "startLifetime": {"min": 0.5, "max": 1},
        "rateOverTime": {"min": 0, "max": 0}, "bursts": [{"time": 0.25, "count": 3}], "simulationSpace": 1})",
                                        fields));
    ASSERT_TRUE(engine::ReadJson(fields, *ps));
    EXPECT_FALSE(ps->looping);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 1);
    EXPECT_EQ(ps->simulationSpace, engine::ParticleSystemSimulationSpace::World);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].cycleCount, 1);  // missing keys keep their defaults
    go->SetActive(true);
    Frames(2);
    // A burst due exactly when a frame ends waits for the next frame, as with the start delay.
    // Rate emission differs: a particle due at the end of a frame is already counted in it.
    EXPECT_EQ(ps->ParticleCount(), 0);
    Frames(1);  // passes 0.25
    EXPECT_EQ(ps->ParticleCount(), 3);
    // Written back with every field.
    const std::string text = engine::ToJson(*ps);
    // The search string fixes the key order as well as the values, including the default
    // cycleCount that the input left out.
    EXPECT_NE(text.find("\"bursts\":[{\"time\":0.25,\"count\":3,\"cycleCount\":1"), std::string::npos) << text;
}

TEST_F(ParticleSystemTest, TrailsKeepRecentPointsWhileEmitting) {
    GameObject* go = GameObject::Create("Raft");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    // The object moves before each frame, so x = i is recorded at (i + 1) * 0.125. The steps of 1
    // unit are longer than minVertexDistance, so each position adds a point.
    for (int i = 0; i < 8; ++i) {
        go->transform()->SetPosition({static_cast<float>(i), 0, 0});
        Frames(1);
    }
    // Points younger than 0.5 s: added at 0.625 .. 1.0 for x = 4 .. 7.
    ASSERT_EQ(trail->PositionCount(), 4);
    EXPECT_EQ(trail->GetPosition(0).x, 4);
    EXPECT_EQ(trail->GetPosition(3).x, 7);
    EXPECT_EQ(trail->bounds().center.x, 5.5f);

    go->transform()->SetPosition({7.25f, 0, 0});  // nearer than minVertexDistance
    Frames(1);
    EXPECT_EQ(trail->GetPosition(trail->PositionCount() - 1).x, 7);
    trail->emitting = false;
    go->transform()->SetPosition({20, 0, 0});
    // Old points keep ageing while emission is off. The newest was added at t = 1 and is 0.625 s
    // old by now, and the move to x = 20 adds none.
    Frames(4);
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = true;
    Frames(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

}  // namespace
