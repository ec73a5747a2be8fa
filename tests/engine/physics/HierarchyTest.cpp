#include "PhysicsFixture.h"

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"

#include <cmath>

namespace physicstest {
namespace {

// A grid of quads in the xz plane, front faces up: 2 * cells * cells triangles.
std::shared_ptr<TriangleMesh> Grid(int cells, float size) {
    auto m = std::make_shared<TriangleMesh>();
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m->vertices.push_back({-size / 2 + step * static_cast<float>(x), 0, -size / 2 + step * static_cast<float>(z)});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            m->triangles.insert(m->triangles.end(), {a, c, d, a, d, b});
        }
    return m;
}

TEST_F(PhysicsTest, ReparentingATriggerUnderABodyMakesItFire) {
    // A tool's hit detector: a trigger on a child of the tool, which hangs in a hand of a skin
    // with a kinematic body only while it is held.
    GameObject* rock = Make("rock", {0, 0, 0});
    AddBox(rock, {1, 1, 1});
    rock->AddComponent<ContactLog>();
    GameObject* skin = Make("skin", {0, 0, 5});
    AddBody(skin, true);
    GameObject* hand = Make("hand", {0, 0, 5}, skin->transform());
    GameObject* tool = Make("tool", {0, 0, 0});
    GameObject* detector = Make("detector", {0, 0, 0}, tool->transform());
    auto* trigger = AddSphere(detector, 0.5f, true);
    Step(2);
    EXPECT_TRUE(log.empty());  // a static trigger on a static box: no pair
    EXPECT_EQ(trigger->AttachedRigidbody(), nullptr);

    tool->transform()->SetParent(hand->transform(), false);  // now at the hand, away from the rock
    EXPECT_EQ(trigger->AttachedRigidbody(), skin->GetComponent<Rigidbody>());
    skin->transform()->SetPosition({0, 0, 0.5f});  // swing into the rock
    Step();
    EXPECT_EQ(Count(log, "rock.TriggerEnter(detector)"), 1);

    log.clear();
    tool->transform()->SetParent(nullptr, true);  // back to the pool, still inside the rock
    EXPECT_EQ(trigger->AttachedRigidbody(), nullptr);
    Step(2);
    EXPECT_EQ(Count(log, "rock.TriggerStay(detector)"), 0);
}

TEST_F(PhysicsTest, ABodyLeavesItsCollidersStaticWhenItGoes) {
    GameObject* go = Make("crate", {0, 0, 0});
    auto* box = AddBox(go, {1, 1, 1});
    auto* rb = AddBody(go);
    rb->SetVelocity({0, 0, 5});
    Object::DestroyImmediate(rb);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    Step(5);
    EXPECT_EQ(go->transform()->Position().z, 0.0f);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, BodiesRestingOnARemovedOrMovedColliderWake) {
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    AddBox(floor, {10, 1, 10});
    GameObject* shelf = Make("shelf", {20, -0.5f, 0});
    AddBox(shelf, {10, 1, 10});
    GameObject* a = Make("a", {0, 0.5f, 0});
    AddBox(a, {1, 1, 1});
    auto* ra = AddBody(a);
    ra->SetUseGravity(true);
    GameObject* b = Make("b", {20, 0.5f, 0});
    AddBox(b, {1, 1, 1});
    auto* rbB = AddBody(b);
    rbB->SetUseGravity(true);
    for (int i = 0; i < 500 && !(ra->IsSleeping() && rbB->IsSleeping()); ++i) Step();
    ASSERT_TRUE(ra->IsSleeping() && rbB->IsSleeping());
    floor->SetActive(false);
    shelf->transform()->SetPosition({20, -3, 0});
    Step(20);
    EXPECT_LT(a->transform()->Position().y, 0.0f);
    EXPECT_LT(b->transform()->Position().y, 0.0f);
}

TEST_F(PhysicsTest, CapsuleLyingOnAMeshRestsOnBothEnds) {
    Physics::SetGravity({0, -10, 0});
    AddQuad(Make("ground", {0, 0, 0}), 10);
    GameObject* lying = Make("log", {0, 2, 0});
    lying->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // lying along x
    auto* capsule = lying->AddComponent<CapsuleCollider>();
    capsule->SetHeight(4);
    auto* rb = AddBody(lying);
    rb->SetUseGravity(true);
    Step(150);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.03f);
    EXPECT_GT(std::abs(lying->transform()->Up().x), 0.995f);  // still lying, not tipped up
    EXPECT_LT(rb->AngularVelocity().Magnitude(), 0.05f);
}

TEST_F(PhysicsTest, LargeMeshesCollideAndAreHitLikeSmallOnes) {
    auto* ground = Make("ground", {0, 0, 0})->AddComponent<MeshCollider>();
    ground->SetSharedMesh(Grid(12, 24));  // 288 triangles: walked by tree
    ground->gameObject()->AddComponent<ContactLog>();
    GameObject* pawn = Make("pawn", {1.3f, 3, 0.7f});
    pawn->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
    auto* rb = AddBody(pawn);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    rb->SetUseGravity(true);
    Step(100);
    EXPECT_NEAR(rb->Position().y, 0.0f, 0.05f);
    EXPECT_GE(Count(log, "ground.CollisionEnter(pawn)"), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5.1f, 2, 5.1f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    std::array<RaycastHit, 3> hits;
    ASSERT_EQ(Physics::SphereCastNonAlloc({5.1f, 2, 5.1f}, 0.5f, {0, -1, 0}, hits, 5, ~(1 << 2)), 1);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_EQ(Physics::SphereCastNonAlloc({5.1f, 0.2f, 5.1f}, 0.5f, {0, -1, 0}, hits), 1);
    EXPECT_EQ(hits[0].point, Vector3::Zero());  // starts inside
    EXPECT_EQ(Physics::OverlapSphere({-7, 0.3f, 2}, 0.5f).size(), 1u);
}

// Small meshes (a planet's tiles) walk their triangles without a tree, larger ones through it:
// every kind of body rests on both, on a turned tile too, with contacts reported.
TEST_F(PhysicsTest, BodiesOfEveryShapeRestOnSmallAndLargeMeshes) {
    struct Case {
        const char* shape;
        int cells;    // of the ground's grid: 2 x 2 (8 triangles) or 12 x 12 (288)
        float tilt;   // degrees the ground is turned about x
        float rest;   // height of the body's centre above the ground at rest
    };
    const Case cases[] = {
        {"sphere", 2, 0, 0.5f}, {"sphere", 12, 0, 0.5f}, {"sphere", 2, 20, 0.5f},
        {"box", 2, 0, 0.5f},    {"box", 12, 0, 0.5f},    {"capsule", 2, 20, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " on " + std::to_string(c.cells) + " cells, tilt " +
                     std::to_string(static_cast<int>(c.tilt)));
        Application::Shutdown();
        log.clear();
        GameObject* ground = Make("ground", {0, 0, 0});
        ground->transform()->SetRotation(Quaternion::Euler(c.tilt, 0, 0));
        ground->AddComponent<MeshCollider>()->SetSharedMesh(Grid(c.cells, 24));
        ground->AddComponent<ContactLog>();
        const Vector3 up = ground->transform()->Up();
        GameObject* body = Make("body", up * 3 + Vector3{0.7f, 0, 0.4f});
        body->transform()->SetRotation(ground->transform()->Rotation());
        if (std::string(c.shape) == "sphere") AddSphere(body, 0.5f);
        else if (std::string(c.shape) == "box") AddBox(body, {1, 1, 1});
        else body->AddComponent<CapsuleCollider>()->SetDirection(0);  // lying, radius 0.5
        auto* rb = AddBody(body);
        rb->SetUseGravity(true);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        Physics::SetGravity(-up * 10);
        Step(150);
        EXPECT_NEAR(Vector3::Dot(rb->Position(), up), c.rest, 0.05f);
        EXPECT_LT(Vector3::Dot(rb->Velocity(), up), 0.05f);
        EXPECT_GE(Count(log, "ground.CollisionEnter(body)"), 1);
    }
}

TEST_F(PhysicsTest, ContactsOfABodyNameThePartThatTouches) {
    AddQuad(Make("ground", {0, 0, 0}), 10)->gameObject()->AddComponent<ContactLog>();
    GameObject* body = Make("body", {0, 3, 0});
    AddBox(body, {0.5f, 0.5f, 0.5f});
    GameObject* leg = Make("leg", {1, 2, 0}, body->transform());
    leg->AddComponent<CapsuleCollider>();
    auto* rb = AddBody(body);
    rb->SetUseGravity(true);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* bodyLog = body->AddComponent<ContactLog>();
    Step(60);
    ASSERT_FALSE(bodyLog->collisions.empty());
    EXPECT_EQ(Count(log, "ground.CollisionEnter(leg)"), 1);  // the leg touches, not the box
    EXPECT_EQ(Count(log, "ground.CollisionEnter(body)"), 0);
    const ContactPoint& cp = bodyLog->collisions.back().GetContact(0);
    EXPECT_EQ(cp.thisCollider, leg->GetComponent<Collider>());
    EXPECT_NEAR(leg->transform()->Position().y, 1.0f, 0.05f);
}

// Short queries go through the query grid, long ones through the world's tree: both must see the
// same world, also after bodies moved.
TEST_F(PhysicsTest, ShortAndLongQueriesAgree) {
    Random::InitState(7);
    AddQuad(Make("ground", {0, 0, 0}), 20);
    for (int i = 0; i < 30; ++i) {
        GameObject* go = Make("b" + std::to_string(i), {Random::Range(-8.0f, 8.0f), Random::Range(0.5f, 4.0f), Random::Range(-8.0f, 8.0f)});
        if (i % 3 == 0) AddSphere(go, Random::Range(0.3f, 1.0f));
        else if (i % 3 == 1) AddBox(go, {Random::Range(0.3f, 1.5f), Random::Range(0.3f, 1.5f), Random::Range(0.3f, 1.5f)});
        else go->AddComponent<CapsuleCollider>()->SetDirection(i % 2 * 2);
        auto* rb = AddBody(go);
        rb->SetUseGravity(true);
        rb->SetVelocity({Random::Range(-3.0f, 3.0f), 0, Random::Range(-3.0f, 3.0f)});
    }
    Step(25);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 from{Random::Range(-9.0f, 9.0f), 6, Random::Range(-9.0f, 9.0f)};
        const Vector3 dir = Vector3{Random::Range(-0.3f, 0.3f), -1, Random::Range(-0.3f, 0.3f)}.Normalized();
        RaycastHit longHit, shortHit;
        const bool a = Physics::SphereCast(from, 0.2f, dir, longHit, 1000.0f);
        const bool b = Physics::SphereCast(from, 0.2f, dir, shortHit, 7.9f);
        ASSERT_EQ(a, b) << i;
        if (!a) continue;
        ++hits;
        EXPECT_EQ(longHit.collider.Get(), shortHit.collider.Get()) << i;
        EXPECT_NEAR(longHit.distance, shortHit.distance, 1e-4f) << i;
    }
    EXPECT_GT(hits, 150);
}

}  // namespace
}  // namespace physicstest
