/*
 * Drives rigid bodies through the physics world in fixed steps of 0.02 s and checks where they end
 * up, how fast they move and what rays and contact events report. A test builds its objects with
 * the fixture's helpers, sets up the body, calls Step and compares the body, its transform or a
 * ray hit with worked values. Position writes show before a step and forces only after one, so
 * where Step stands among the checks matters.
 */
#include "PhysicsFixture.h"

#include "engine/math/Quaternion.h"

#include <cmath>

namespace physicstest {
namespace {

// Pulls its body toward a point, as the game's planets do.
class PullToward : public Behaviour {
public:
    Vector3 centre = Vector3::Zero();
    float gravity = 15.0f;

protected:
    // An added force lasts for one step, so the pull has to be added again in each fixed step.
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        const Vector3 down = (centre - rb->Position()).Normalized();
        // Acceleration mode leaves the mass out, so bodies of different mass fall alike.
        rb->AddForce(down * gravity, ForceMode::Acceleration);
    }
};

// A drop of 4 at 20 per second squared takes about 0.63 s, or 32 steps. The first 20 steps
// therefore end in mid-air, and the 150 in all leave over two seconds to settle.
TEST_F(PhysicsTest, CapsuleLandsOnMeshUnderEngineGravityAndRests) {
    Physics::SetGravity({0, -20, 0});
    AddQuad(Make("ground", {0, 0, 0}), 10);
    GameObject* pawn = Make("pawn", {0.3f, 4, -0.2f});
    auto* capsule = pawn->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});  // feet at the object's origin
    auto* rb = AddBody(pawn);
    rb->SetUseGravity(true);
    // Without this the capsule could tip over on landing, and neither the height nor the x check
    // would hold.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);

    Step(20);
    EXPECT_LT(rb->Position().y, 3.5f);  // falling
    Step(130);
    EXPECT_NEAR(rb->Position().y, 0.0f, 0.05f);
    EXPECT_NEAR(pawn->transform()->Position().y, 0.0f, 0.05f);
    EXPECT_NEAR(rb->Position().x, 0.3f, 0.01f);
    EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
    // The centre of mass follows the collider's centre, one unit above the origin that Position()
    // reports.
    EXPECT_NEAR(rb->CenterOfMass().y, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, CapsuleLandsOnTiltedMeshUnderItsOwnGravityAndRests) {
    // A slope of 90 degrees: the ground faces +z and the pull goes along -z.
    GameObject* ground = Make("ground", {0, 0, -1});
    ground->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    AddQuad(ground, 10);
    GameObject* pawn = Make("pawn", {0, 0, 4});
    pawn->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // capsule axis along +z
    pawn->AddComponent<CapsuleCollider>();
    auto* rb = AddBody(pawn);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The point lies far beyond the ground, so the direction stays along -z for the whole fall
    // from z = 4 to z = 0.
    pawn->AddComponent<PullToward>()->centre = {0, 0, -100};

    Step(200);
    EXPECT_NEAR(rb->Position().z, 0.0f, 0.05f);  // capsule centre one unit above the ground
    EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
}

TEST_F(PhysicsTest, ForcesApplyAtTheNextStepAsVelocityChanges) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of 0.02 s, mass 2, force 10
    };
    // Worked for each mode: Force gives 10 / 2 * 0.02 = 0.1, Acceleration 10 * 0.02 = 0.2, Impulse
    // 10 / 2 = 5, and VelocityChange the full 10.
    for (const Case& c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                          Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        GameObject* go = Make("body", {0, 0, 0});
        AddSphere(go, 0.5f);
        auto* rb = AddBody(go);
        rb->SetMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->Velocity().x, 0.0f);  // not before the step
        Step();
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << "applied once";
        // The next case makes its body at the same spot, where a leftover sphere would collide
        // with it and spoil the velocity.
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, DragConstraintsAndTorque) {
    GameObject* go = Make("body", {0, 0, 0});
    AddSphere(go, 0.5f);
    auto* rb = AddBody(go);
    rb->SetDrag(5);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX);
    rb->SetVelocity({6, 3, 0});
    rb->AddTorque({4, 0, 4}, ForceMode::VelocityChange);
    Step();
    // Drag 5 over 0.02 s gives the divisor 1.1, so 6 drops to about 5.45.
    EXPECT_NEAR(rb->Velocity().x, 6.0f / 1.1f, 1e-4f);  // v / (1 + drag * dt)
    EXPECT_EQ(rb->Velocity().y, 0.0f);
    EXPECT_NEAR(rb->Position().y, 0.0f, 1e-6f);
    EXPECT_EQ(rb->AngularVelocity().x, 0.0f);
    // The bound sits just under the full 4 to leave room for a little angular damping.
    EXPECT_GT(rb->AngularVelocity().z, 3.9f);
}

// There is no Step in this test: the transform, the body and the ray queries must agree straight
// after each write.
TEST_F(PhysicsTest, WritingPositionAndRotationMovesTheBodyAtOnce) {
    GameObject* go = Make("body", {0, 0, 0});
    AddBox(go, {1, 1, 1});
    auto* rb = AddBody(go);
    rb->SetPosition({5, 0, 0});
    rb->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(rb->Position(), (Vector3{5, 0, 0}));
    EXPECT_NEAR(go->transform()->Position().x, 5.0f, 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(go->transform()->Rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

    // Moving the transform moves the body too.
    go->transform()->SetPosition({-3, 0, 0});
    EXPECT_NEAR(rb->Position().x, -3.0f, 1e-5f);
    EXPECT_TRUE(Physics::Raycast({-3, 10, 0}, {0, -1, 0}));
    // The body's old place must be empty, or the query would still be using a stale pose.
    EXPECT_FALSE(Physics::Raycast({5, 10, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesAndIgnoresForces) {
    GameObject* pusher = Make("pusher", {-2, 0, 0});
    AddBox(pusher, {1, 1, 1});
    auto* kinematic = AddBody(pusher, true);
    GameObject* ball = Make("ball", {0, 0, 0});
    AddSphere(ball, 0.5f);
    auto* dynamic = AddBody(ball);

    kinematic->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    // Forty moves of 0.05 carry the box from x = -2 to x = 0. It reaches the ball after about 20
    // of them, when their centres are 1 apart.
    for (int i = 0; i < 40; ++i) {
        pusher->transform()->SetPosition(pusher->transform()->Position() + Vector3{0.05f, 0, 0});
        Step();
    }
    EXPECT_NEAR(pusher->transform()->Position().y, 0.0f, 1e-6f);  // forces do not move it
    EXPECT_NEAR(kinematic->Position().x, 0.0f, 1e-4f);
    // Box half-width plus ball radius puts the ball at 1.0 or beyond; 0.9 allows for slight
    // overlap.
    EXPECT_GT(ball->transform()->Position().x, 0.9f);  // pushed ahead of the box
    EXPECT_GT(dynamic->Velocity().x, 0.5f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenItsVelocityIsWritten) {
    AddBox(Make("floor", {0, -0.5f, 0}), {20, 1, 20});
    GameObject* go = Make("ball", {0, 1, 0});
    AddBox(go, {1, 1, 1});
    auto* rb = AddBody(go);
    rb->SetUseGravity(true);
    int steps = 0;
    // The limit of 500 steps, 10 s of simulated time, makes a body that stays awake fail the test
    // instead of hanging it.
    while (!rb->IsSleeping() && steps < 500) {
        Step();
        ++steps;
    }
    ASSERT_TRUE(rb->IsSleeping()) << "never fell asleep";
    const float x = rb->Position().x;
    rb->SetVelocity({2, 0, 0});
    EXPECT_FALSE(rb->IsSleeping());
    Step(5);
    // Without friction, 5 steps at speed 2 would cover 0.2; the low bound allows for the floor
    // slowing the box.
    EXPECT_GT(rb->Position().x, x + 0.05f);
}

TEST_F(PhysicsTest, NothingRunsAtTimeScaleZero) {
    GameObject* go = Make("ball", {0, 0, 0});
    AddSphere(go, 0.5f);
    auto* rb = AddBody(go);
    go->AddComponent<ContactLog>();
    AddSphere(Make("zone", {0, 0, 0}), 2, true)->gameObject()->AddComponent<ContactLog>();
    rb->SetVelocity({1, 0, 0});
    Time::SetTimeScale(0);
    // The ball already lies inside the zone, so a single physics step here would log an entry as
    // well as move it.
    Step(10);
    EXPECT_EQ(go->transform()->Position().x, 0.0f);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1);
    Step();
    EXPECT_NEAR(go->transform()->Position().x, 0.02f, 1e-5f);
    // Both objects log their contacts, so only the ball's own line is counted.
    EXPECT_EQ(Count(log, "ball.TriggerEnter(zone)"), 1);
}

TEST_F(PhysicsTest, SwitchingKinematicAndDeactivating) {
    AddBox(Make("floor", {0, -0.5f, 0}), {20, 1, 20});
    GameObject* go = Make("ball", {0, 3, 0});
    AddSphere(go, 0.5f);
    auto* rb = AddBody(go, true);
    rb->SetUseGravity(true);
    Step(10);
    EXPECT_EQ(go->transform()->Position().y, 3.0f);  // kinematic: no gravity
    rb->SetIsKinematic(false);
    Step(10);
    EXPECT_LT(go->transform()->Position().y, 2.9f);
    go->SetActive(false);
    const float y = go->transform()->Position().y;
    Step(10);
    EXPECT_EQ(go->transform()->Position().y, y);
    // The ray stops at y = 1, above the floor's top at y = 0. A miss therefore means the inactive
    // ball, which hangs higher than that, has left the queries.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 9.0f));
    go->SetActive(true);
    Step(100);
    EXPECT_NEAR(go->transform()->Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physicstest
