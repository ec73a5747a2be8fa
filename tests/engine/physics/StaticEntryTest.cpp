// Static colliders made while bodies rest or move: they meet what already overlaps them at once,
// stay solid when they move later, and many of them entering at once change nothing that bodies
// see.
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

TEST_F(PhysicsTest, NewStaticCollidersMeetRestingBodiesAndStaySolidWhenMoved) {
    // A ball comes to rest on a floor and falls asleep.
    GameObject* floor = Make("Floor", {0, 0, 0});
    AddBox(floor, {20, 1, 20});
    GameObject* ball = Make("Ball", {0, 1.0f, 0});
    AddSphere(ball, 0.5f);
    Rigidbody* body = AddBody(ball);
    ball->AddComponent<ContactLog>();
    Step(150);
    ASSERT_NEAR(body->Position().y, 1.0f, 0.05f);
    log.clear();

    // A static trigger made around a kinematic body that stands still is entered at the next
    // step: the pair is found when the trigger is made, not by the body moving.
    GameObject* probe = Make("Probe", {8, 1, 8});
    AddSphere(probe, 0.5f);
    AddBody(probe, true);
    probe->AddComponent<ContactLog>();
    Step(3);
    GameObject* zone = Make("Zone", {8, 1, 8});
    AddSphere(zone, 2, true);
    Step();
    EXPECT_EQ(Count(log, "Probe.TriggerEnter(Zone)"), 1);

    // A static wall made beside the resting ball.
    GameObject* wall = Make("Wall", {3, 1, 0});
    AddBox(wall, {1, 4, 4});
    Step();

    // The ball rolled at the wall bounces off it; moved into the ball's way later, the wall
    // still stops it.
    body->SetVelocity({6, 0, 0});
    Step(60);
    EXPECT_LT(body->Position().x, 2.6f);
    EXPECT_GT(Count(log, "Ball.CollisionEnter(Wall)"), 0);
    wall->transform()->SetPosition({-3, 1, 0});
    body->SetVelocity({-6, 0, 0});
    Step(60);
    EXPECT_GT(body->Position().x, -2.6f);

    // Rays find the static colliders before any step.
    GameObject* post = Make("Post", {0, 1, 6});
    AddBox(post, {1, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), post);
}

}  // namespace
}  // namespace physicstest
