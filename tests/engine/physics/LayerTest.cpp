/*
 * Checks which pairs of colliders the physics step lets touch: pairs barred by the layer matrix,
 * single ignored pairs, trigger pairs and colliders that share a body. A rule is set, the world is
 * stepped, and the outcome is read from the height of falling balls or from the contact log. The
 * fixture clears the layer matrix around each test, so rules set here do not leak into the next
 * one.
 */
#include "PhysicsFixture.h"

#include "engine/core/Debug.h"

namespace physicstest {
namespace {

// A static floor on layer 0 and balls falling onto it; which ones rest shows what collides.
GameObject* Ball(const std::string& name, float x, int layer) {
    GameObject* go = PhysicsTest::Make(name, {x, 1, 0});
    go->SetLayer(layer);
    PhysicsTest::AddSphere(go, 0.5f);
    PhysicsTest::AddBody(go)->SetUseGravity(true);
    return go;
}

// At rest the centre is at 0.5, the ball's radius above the floor top at y = 0. A ball still at
// its start height of 1 passes too, so step long enough before asking.
bool Resting(GameObject* ball) { return ball->transform()->Position().y > 0.4f; }

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsHold) {
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    auto* floorCollider = AddBox(floor, {40, 1, 40});
    Physics::IgnoreLayerCollision(8, 0);
    GameObject* plain = Ball("plain", 0, 9);
    GameObject* ignoredLayer = Ball("ignoredLayer", 3, 8);
    GameObject* ignoredPair = Ball("ignoredPair", 6, 9);
    Physics::IgnoreCollision(ignoredPair->GetComponent<Collider>(), floorCollider);
    // Read back with the arguments swapped, here and for the collider pair: both rules are
    // symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
    EXPECT_TRUE(Physics::GetIgnoreCollision(floorCollider, ignoredPair->GetComponent<Collider>()));
    // 1.2 s, in which a ball that meets no floor falls about 7 m.
    Step(60);
    EXPECT_TRUE(Resting(plain));
    EXPECT_FALSE(Resting(ignoredLayer));
    EXPECT_FALSE(Resting(ignoredPair));
}

TEST_F(PhysicsTest, ChangingLayersOrIgnoringWhileTouchingLetsGo) {
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    auto* floorCollider = AddBox(floor, {40, 1, 40});
    GameObject* a = Ball("a", 0, 9);
    GameObject* b = Ball("b", 3, 9);
    GameObject* c = Ball("c", 6, 9);
    Step(40);
    ASSERT_TRUE(Resting(a) && Resting(b) && Resting(c));
    // Ball a is let go through its layer and b through its collider pair; c keeps touching as the
    // control.
    a->SetLayer(8);
    Physics::IgnoreLayerCollision(8, 0);
    Physics::IgnoreCollision(b->GetComponent<Collider>(), floorCollider);
    Step(40);
    EXPECT_FALSE(Resting(a));
    EXPECT_FALSE(Resting(b));
    EXPECT_TRUE(Resting(c));

    // Undone: a ball placed above the floor rests again.
    Physics::IgnoreLayerCollision(8, 0, false);
    Physics::IgnoreCollision(b->GetComponent<Collider>(), floorCollider, false);
    for (GameObject* ball : {a, b}) {
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetPosition({rb->Position().x, 1, 0});
        // Without this the balls would keep the speed of their fall, nearly 8 m/s after 0.8 s.
        rb->SetVelocity(Vector3::Zero());
    }
    Step(60);
    EXPECT_TRUE(Resting(a));
    EXPECT_TRUE(Resting(b));
}

TEST_F(PhysicsTest, TriggersFollowTheMatrixToo) {
    GameObject* zone = Make("zone", {0, 0, 0});
    zone->SetLayer(5);
    AddSphere(zone, 2, true);
    zone->AddComponent<ContactLog>();
    GameObject* probe = Make("probe", {0, 0, 0});
    probe->SetLayer(6);
    AddSphere(probe, 0.5f);
    // A static trigger makes no pair with a static collider, so without this body the log would
    // stay empty whatever the matrix says.
    AddBody(probe, true);
    Physics::IgnoreLayerCollision(5, 6);
    Step(2);
    EXPECT_TRUE(log.empty());
    Physics::IgnoreLayerCollision(6, 5, false);
    // The probe has not moved: lifting the rule alone must start the overlap.
    Step();
    EXPECT_EQ(Count(log, "zone.TriggerEnter(probe)"), 1);
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverTouchEachOther) {
    GameObject* body = Make("body", {0, 0, 0});
    AddBox(body, {1, 1, 1});
    body->AddComponent<ContactLog>();
    GameObject* part = Make("part", {0.2f, 0, 0}, body->transform());
    AddSphere(part, 0.5f);
    AddSphere(Make("sensor", {0, 0, 0}, body->transform()), 0.5f, true);
    auto* rb = AddBody(body);
    Step(5);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(rb->Velocity().Magnitude(), 1e-4f);  // no push between its own parts
}

TEST_F(PhysicsTest, InvalidLayersAreRefused) {
    LogCapture capture;
    Physics::IgnoreLayerCollision(32, 0);
    Physics::IgnoreLayerCollision(-1, 0);
    EXPECT_TRUE(capture.Contains("between 0 and 31", LogType::Error));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(31, 0));
    // SetUp left the matrix clear, so an entry set here would come from a refused call, such as 32
    // wrapped to 0 or -1 to 31.
    for (int l = 0; l < 32; ++l) EXPECT_FALSE(Physics::GetIgnoreLayerCollision(l, 0));
}

}  // namespace
}  // namespace physicstest
