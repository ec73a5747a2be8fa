// Trigger pairs of capsules and spheres take their contact from the closest points of their
// segments: the geometry itself, and triggers entered, held and left through the real world.
#include "PhysicsFixture.h"

#include "engine/physics/RoundPairAlgorithm.h"

#include <cmath>

namespace physicstest {
namespace {

using engine::detail::DVec3;

TEST(RoundShapesContact, SeparationNormalAndPointOnB) {
    struct Case {
        const char* name;
        DVec3 a0, a1;
        double ra;
        DVec3 b0, b1;
        double rb;
        double separation;
        DVec3 normal, point;  // from B toward A; on B's surface
    };
    const Case cases[] = {
        {"parallel capsules apart", {3, 0, 0}, {3, 2, 0}, 0.5, {0, 0, 0}, {0, 2, 0}, 0.5, 2, {1, 0, 0}, {0.5, 0, 0}},
        {"a sphere on a capsule's end cap", {0, 3, 0}, {0, 3, 0}, 1, {0, -1, 0}, {0, 1, 0}, 0.5, 0.5, {0, 1, 0}, {0, 1.5, 0}},
        {"crossing capsules, overlapping", {-1, 0.2, 0}, {1, 0.2, 0}, 0.5, {0, 0, -1}, {0, 0, 1}, 0.5, -0.8, {0, 1, 0}, {0, 0.5, 0}},
        // Segments that meet part across both of them.
        {"segments that cross", {-1, 0, 0}, {1, 0, 0}, 0.25, {0, 0, -1}, {0, 0, 1}, 0.25, -0.5, {0, -1, 0}, {0, -0.25, 0}},
        // A sphere's centre on a capsule's axis (a capsule deep in another) parts along the fallback.
        {"a centre on the axis", {0, 0.5, 0}, {0, 0.5, 0}, 0.3, {0, 0, 0}, {0, 2, 0}, 0.4, -0.7, {0, 0, 1}, {0, 0.5, 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto k = engine::detail::RoundShapesContact(c.a0, c.a1, c.ra, c.b0, c.b1, c.rb, {0, 0, 1});
        EXPECT_NEAR(k.separation, c.separation, 1e-9);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(k.normal[i], c.normal[i], 1e-9) << i;
            EXPECT_NEAR(k.point[i], c.point[i], 1e-9) << i;
        }
    }
}

CapsuleCollider* AddCapsule(GameObject* go, float radius, float height, bool trigger) {
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetIsTrigger(trigger);
    return c;
}

// A pawn's shape: a kinematic trigger capsule inside a dynamic capsule body, and a station's trigger
// sphere it walks into and out of. Every trigger pair is entered once, held while it overlaps (the
// capsules coincide the whole time) and left once.
TEST_F(PhysicsTest, TriggerCapsulesAndSpheresEnterStayAndExit) {
    Physics::SetGravity({0, 0, 0});
    GameObject* body = Make("body", {0, 0, 0});
    AddCapsule(body, 0.4f, 1.8f, false);
    Rigidbody* bodyRb = AddBody(body);
    GameObject* skin = Make("skin", {0, 0, 0});
    AddCapsule(skin, 0.35f, 1.7f, true);
    Rigidbody* skinRb = AddBody(skin, true);
    skin->AddComponent<ContactLog>();
    GameObject* station = Make("station", {3, 0, 0});
    AddSphere(station, 1.0f, true);
    station->AddComponent<ContactLog>();
    Step(3);
    EXPECT_EQ(Count(log, "skin.TriggerEnter(body)"), 1);
    EXPECT_EQ(Count(log, "skin.TriggerStay(body)"), 2);
    EXPECT_EQ(Count(log, "station.TriggerEnter(body)"), 0);

    const auto moveTo = [&](Vector3 at) {
        bodyRb->SetPosition(at);
        skinRb->SetPosition(at);
    };
    moveTo({2.0f, 0, 0});  // 0.4 into the station's sphere
    log.clear();
    Step(2);
    EXPECT_EQ(Count(log, "station.TriggerEnter(body)"), 1);
    EXPECT_EQ(Count(log, "station.TriggerEnter(skin)"), 1);
    EXPECT_EQ(Count(log, "station.TriggerStay(body)"), 1);
    EXPECT_EQ(Count(log, "skin.TriggerStay(body)"), 2);
    EXPECT_EQ(Count(log, "skin.TriggerExit(body)"), 0);

    moveTo({1.3f, 0, 0});  // 0.3 clear of it
    log.clear();
    Step(2);
    EXPECT_EQ(Count(log, "station.TriggerExit(body)"), 1);
    EXPECT_EQ(Count(log, "station.TriggerExit(skin)"), 1);
    EXPECT_EQ(Count(log, "station.TriggerStay(body)"), 0);

    skinRb->SetPosition({0.3f, 0, 0});  // 0.25 clear of the body
    log.clear();
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"skin.TriggerExit(body)"}));
}

}  // namespace
}  // namespace physicstest
