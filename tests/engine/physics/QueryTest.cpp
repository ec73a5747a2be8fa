/*
 * Checks ray casts, sphere casts and sphere overlaps against distances, points, normals and hit
 * orders worked out by hand. The tests place colliders with the fixture's builders and query them,
 * largely without a step in between, so new shapes, setters and transform changes must reach the
 * queries at once. Steps run only where a body has to travel or an object is destroyed with
 * Destroy. Hits are told apart by the name of the object or by the collider itself. Global query
 * settings changed here are reset by the fixture around each test.
 */
#include "PhysicsFixture.h"

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"

#include <array>
#include <cmath>

namespace physicstest {
namespace {

// Compares each axis on its own, with an absolute tolerance, so components expected to be zero
// work as well.
void ExpectVec(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const Vector3 kDown{0, -1, 0};

TEST_F(PhysicsTest, RaycastFindsTheNearestAndRaycastAllSortsByDistanceThenCreation) {
    // The farther sphere is created first, so an answer in creation order would name the wrong
    // one.
    AddSphere(Make("far", {10, 0, 0}), 1);
    AddSphere(Make("near", {5, 0, 0}), 1);
    AddBox(Make("twinFirst", {20, 0, 0}), {1, 1, 1});
    AddBox(Make("twinSecond", {20, 0, 0}), {1, 1, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.collider->gameObject()->name, "near");
    // The sphere's near side is at 5 - 1 = 4. The direction has length 2, so a distance counted in
    // multiples of it would read 2.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    ExpectVec(hit.point, {4, 0, 0});
    ExpectVec(hit.normal, {-1, 0, 0});

    const auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> names;
    for (const auto& h : all) names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"near", "far", "twinFirst", "twinSecond"}));
    // The twins tie at 20 - 0.5 = 19.5, which leaves creation order to decide between them.
    EXPECT_NEAR(all[2].distance, 19.5f, 1e-4f);

    // Four colliders are in line but only two fit: the buffer must keep the nearest, in order.
    std::array<RaycastHit, 2> buffer;
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, buffer), 2);
    EXPECT_EQ(buffer[1].collider->gameObject()->name, "far");
    // Within 8 lies only the near sphere, at 4; the far one starts at 9.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 8.0f).size(), 1u);
    // A zero direction or a negative length gives no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -1.0f));
}

TEST_F(PhysicsTest, SphereCastDistancesPointsAndNormalsPerShape) {
    // The distance is how far the sphere's centre travels; the point lies on the shape. Box edge:
    // the centre passes 0.3 beside the edge, so it touches when sqrt(0.25 - 0.09) = 0.4 above it,
    // at y = 1.4 after 3.6, with normal (0.3, 0.4) / 0.5. Capsule cap: the radii add up to 1 and
    // the centres are 0.3 apart in x, so the height is sqrt(1 - 0.09) and the point lies halfway
    // between the centres. The mesh edge works like the box edge, at height 0.
    struct Case {
        const char* name;
        Vector3 origin;
        float distance;
        Vector3 point, normal;
    };
    // Each shape alone at the origin; a sphere of radius 0.5 cast straight down.
    const Case cases[] = {
        {"sphere", {0, 5, 0}, 3.5f, {0, 1, 0}, {0, 1, 0}},
        {"box face", {0, 5, 0}, 3.5f, {0, 1, 0}, {0, 1, 0}},
        {"box edge", {1.3f, 5, 0}, 3.6f, {1, 1, 0}, {0.6f, 0.8f, 0}},
        {"capsule", {0, 5, 0}, 4.0f, {0, 0.5f, 0}, {0, 1, 0}},
        {"capsule cap", {1.3f, 5, 0}, 5 - std::sqrt(0.91f), {1.15f, 0.5f * std::sqrt(0.91f), 0}, {0.3f, std::sqrt(0.91f), 0}},
        {"mesh", {1, 5, 2}, 4.5f, {1, 0, 2}, {0, 1, 0}},
        {"mesh edge", {5.3f, 5, 0}, 4.6f, {5, 0, 0}, {0.6f, 0.8f, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = Make(c.name, {0, 0, 0});
        const std::string n = c.name;
        if (n == "sphere") AddSphere(go, 1);
        // A prefix test, so both box cases share one shape; the capsule and mesh cases do the
        // same.
        if (n.rfind("box", 0) == 0) AddBox(go, {2, 2, 2});
        if (n.rfind("capsule", 0) == 0) {
            auto* cap = go->AddComponent<CapsuleCollider>();
            // Half the height less the radius, 1.5 - 0.5, puts the cap centres 1 from the middle.
            cap->SetHeight(3);
            cap->SetDirection(0);  // caps centred at x = -1 and 1
        }
        if (n.rfind("mesh", 0) == 0) AddQuad(go, 5);
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(c.origin, 0.5f, kDown, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        ExpectVec(hit.point, c.point);
        ExpectVec(hit.normal, c.normal);
        // The next shape goes to the same place, so this one has to be gone at once.
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, QueriesSeeTheRotationOfShapes) {
    GameObject* go = Make("plank", {0, 0, 0});
    go->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    AddBox(go, {4, 1, 0.2f});
    // 1.7 is within the plank's half length of 2 but far beyond its half width of 0.1. Both turned
    // points are about 1.2 from the centre in x and in z, inside the turned plank's axis-aligned
    // bounds of about 1.48, so testing bounds alone would wrongly hit the second.
    const Vector3 alongLength = go->transform()->TransformDirection({1.7f, 0, 0});
    const Vector3 acrossIt = go->transform()->TransformDirection({0, 0, 1.7f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongLength + Vector3{0, 5, 0}, kDown, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(acrossIt + Vector3{0, 5, 0}, kDown));
}

TEST_F(PhysicsTest, SweepsStartingInsideReportDistanceZeroAndTheZeroPoint) {
    GameObject* ground = Make("ground", {0, -0.5f, 0});
    AddBox(ground, {10, 1, 10});
    AddQuad(Make("tile", {0, 0.1f, 0}), 2);
    for (int i = 0; i < 4; ++i) AddSphere(Make("below" + std::to_string(i), {0, -3.0f - 2 * i, 0}), 0.5f);

    std::array<RaycastHit, 5> five;
    // The sphere reaches down to 0.3 - 0.6 = -0.3, past the tile at 0.1 and the ground's top at 0.
    // Six colliders are in range for five slots, so the farthest, below3, drops out.
    const int n = Physics::SphereCastNonAlloc({0, 0.3f, 0}, 0.6f, kDown, five, 20.0f);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(five[0].collider->gameObject()->name, "ground");  // both start inside: by creation
    EXPECT_EQ(five[1].collider->gameObject()->name, "tile");
    for (int i : {0, 1}) {
        EXPECT_EQ(five[i].distance, 0.0f);
        EXPECT_EQ(five[i].point, Vector3::Zero());
        // There is no surface normal to report, so it is the cast direction reversed.
        EXPECT_EQ(five[i].normal, (Vector3{0, 1, 0}));
    }
    EXPECT_EQ(five[2].collider->gameObject()->name, "below0");
    // Touching below0 at -3 needs centres 0.5 + 0.6 apart, so the sweep ends at y = -1.9 after
    // 2.2.
    EXPECT_NEAR(five[2].distance, 0.3f - (-3 + 0.5f + 0.6f), 1e-4f);
    EXPECT_EQ(five[4].collider->gameObject()->name, "below2");

    std::array<RaycastHit, 3> three;
    // Hits that start inside take up slots like the others, leaving one for below0.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0.3f, 0}, 0.6f, kDown, three, 20.0f), 3);
    EXPECT_EQ(three[2].collider->gameObject()->name, "below0");

    RaycastHit nearest;
    ASSERT_TRUE(Physics::SphereCast({0, 0.3f, 0}, 0.6f, kDown, nearest));
    EXPECT_EQ(nearest.collider->gameObject()->name, "ground");
    EXPECT_EQ(nearest.point, Vector3::Zero());

    // A ray from inside the ground does not hit it.
    RaycastHit ray;
    // Unlike a sweep, which reports a shape it starts in at distance 0.
    ASSERT_TRUE(Physics::Raycast({0, -0.5f, 0}, kDown, ray));
    EXPECT_EQ(ray.collider->gameObject()->name, "below0");
}

TEST_F(PhysicsTest, TriggerPolicyOfQueries) {
    // The trigger is above the solid sphere, so the name of the first hit tells whether triggers
    // counted.
    AddSphere(Make("trigger", {0, 0, 0}), 1, true);
    AddSphere(Make("solid", {0, -5, 0}), 1);
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        const char* first;
    };
    // Collide and Ignore are each paired with the opposite global setting, so they pass only if
    // they override it.
    for (const Case& c : {Case{QueryTriggerInteraction::Collide, false, "trigger"},
                          Case{QueryTriggerInteraction::Ignore, true, "solid"},
                          Case{QueryTriggerInteraction::UseGlobal, true, "trigger"},
                          Case{QueryTriggerInteraction::UseGlobal, false, "solid"}}) {
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit ray, sphere;
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, kDown, ray, 100, Physics::DefaultRaycastLayers, c.q));
        ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.2f, kDown, sphere, 100, Physics::DefaultRaycastLayers, c.q));
        const auto overlap = Physics::OverlapSphere({0, 0, 0}, 0.5f, Physics::AllLayers, c.q);
        EXPECT_EQ(ray.collider->gameObject()->name, c.first);
        EXPECT_EQ(sphere.collider->gameObject()->name, c.first);
        // The overlap reaches the trigger alone, so it finds one collider or none.
        EXPECT_EQ(overlap.size(), std::string(c.first) == "trigger" ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
    for (int variant = 0; variant < 2; ++variant) {
        GameObject* go = Make("target", {0, 0, 0});
        auto* c = AddSphere(go, 1);
        if (variant == 0) c->SetEnabled(false);
        else go->SetActive(false);
        RaycastHit hit;
        std::array<RaycastHit, 3> hits;
        std::array<Collider*, 3> found{};
        EXPECT_FALSE(Physics::Raycast({0, 5, 0}, kDown));
        EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.5f, kDown, hit));
        // This sweep starts inside the sphere, so the path for initial overlaps must skip it as
        // well.
        EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0.5f, 0}, 0.5f, kDown, hits), 0);
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, found), 0);
        EXPECT_FALSE(c->Raycast(Ray({0, 5, 0}, kDown), hit, 10));
        if (variant == 0) c->SetEnabled(true);
        else go->SetActive(true);
        // Switching back on takes effect without a step.
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, kDown));
        EXPECT_TRUE(c->Raycast(Ray({0, 5, 0}, kDown), hit, 10));
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, LayerMasksOfQueries) {
    GameObject* a = Make("a", {0, 0, 0});
    a->SetLayer(3);
    AddSphere(a, 1);
    GameObject* ignored = Make("ignoreRaycast", {0, -5, 0});
    ignored->SetLayer(2);
    AddSphere(ignored, 1);
    // A given mask replaces the default one, so layer 2 has to be cleared by hand here; otherwise
    // the lower sphere would be hit.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, kDown, 100, ~(1 << 3) & ~(1 << 2)));
    const auto all = Physics::RaycastAll({0, 5, 0}, kDown);  // the default mask skips layer 2
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "a");
    EXPECT_EQ(Physics::RaycastAll({0, 5, 0}, kDown, 100, Physics::AllLayers).size(), 2u);
    // An explicit mask reaches layer 2, which the default skips.
    EXPECT_EQ(Physics::OverlapSphere({0, -5, 0}, 0.5f, 1 << 2).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, -5, 0}, 0.5f, 1 << 3).empty());
}

TEST_F(PhysicsTest, RaycastAgainstOneCollider) {
    AddSphere(Make("front", {0, 0, 0}), 1);
    GameObject* back = Make("back", {0, -5, 0});
    back->SetLayer(2);
    auto* target = AddSphere(back, 1, true);
    RaycastHit hit;
    // Only the target itself is tested: the sphere in front does not block the ray and layer 2
    // does not hide the target. Its top is at -4, 9 below the origin.
    ASSERT_TRUE(target->Raycast(Ray({0, 5, 0}, kDown), hit, 100));
    EXPECT_EQ(hit.collider.Get(), target);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_FALSE(target->Raycast(Ray({0, 5, 0}, kDown), hit, 8.5f));  // too short
    EXPECT_FALSE(target->Raycast(Ray({0, -5, 0}, kDown), hit, 100));  // from inside
}

TEST_F(PhysicsTest, OverlapSphereOrdersByDistanceToTheSurface) {
    AddBox(Make("containing", {0, 0, 0}), {4, 4, 4});
    AddSphere(Make("touching", {2.5f, 0, 0}), 1);  // surface 1.5 from the centre
    AddQuad(Make("floor", {0, -1, 0}), 5);          // 1 below the centre
    AddSphere(Make("outside", {10, 0, 0}), 1);
    // The distances are 0 for the box around the centre, 1 for the floor, 1.5 for the touching
    // sphere and 9 for the outside one. The floor is created after the touching sphere, so
    // creation order would give a different list.
    const auto found = Physics::OverlapSphere({0, 0, 0}, 1.6f);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"containing", "floor", "touching"}));
    std::array<Collider*, 2> two{};
    // With too little room the farthest is dropped, not the last created.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.6f, two), 2);
    EXPECT_EQ(two[1]->gameObject()->name, "floor");
}

TEST_F(PhysicsTest, MeshTrianglesAreHitFromTheFrontUnlessBackfacesAreOn) {
    auto* quad = AddQuad(Make("tile", {0, 0, 0}), 2);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.5f, -3, 0.5f}, {0, 1, 0}, hit));
    EXPECT_FALSE(Physics::SphereCast({0.5f, -3, 0.5f}, 0.3f, {0, 1, 0}, hit));
    ASSERT_TRUE(Physics::Raycast({0.5f, 3, 0.5f}, kDown, hit));
    EXPECT_GE(hit.triangleIndex, 0);
    Physics::SetQueriesHitBackfaces(true);
    ASSERT_TRUE(Physics::Raycast({0.5f, -3, 0.5f}, {0, 1, 0}, hit));
    // A back face reports a normal that faces the ray, not the triangle's front.
    ExpectVec(hit.normal, {0, -1, 0});
    ASSERT_TRUE(quad->Raycast(Ray({0.5f, -3, 0.5f}, {0, 1, 0}), hit, 10));

    // A mirrored object keeps its front faces outside.
    Physics::SetQueriesHitBackfaces(false);
    // The tile is flat at y = 0, so this moves no vertex and only turns the front from +y to -y.
    // The expected sides swap with backfaces off.
    quad->gameObject()->transform()->SetLocalScale({1, -1, 1});
    EXPECT_TRUE(Physics::Raycast({0.5f, -3, 0.5f}, {0, 1, 0}));
    EXPECT_FALSE(Physics::Raycast({0.5f, 3, 0.5f}, kDown));
}

TEST_F(PhysicsTest, TurningAStaticMeshOrItsBodyTurnsWhatQueriesHit) {
    // A static mesh is held turned as its transform; a mesh on a body turns with the body.
    for (const bool onBody : {false, true}) {
        SCOPED_TRACE(onBody ? "on a kinematic body" : "static");
        GameObject* go = Make("tile", {0, 0, 0});
        AddQuad(go, 2);
        if (onBody) AddBody(go, true);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.5f, 3, 0.5f}, kDown, hit));
        // Ending on the identity shows that nothing of the earlier turns is kept.
        for (const Quaternion turn : {Quaternion::Euler(0, 0, 90), Quaternion::Euler(30, 45, -60), Quaternion::Identity()}) {
            go->transform()->SetRotation(turn);
            // The ray is turned along with the tile: it starts 3 above the local point (0.5, 0,
            // 0.5) and must hit exactly there. No step runs between the turn and the query, with
            // or without a body.
            const Vector3 up = turn * Vector3::Up(), side = turn * Vector3{0.5f, 0, 0.5f};
            ASSERT_TRUE(Physics::Raycast(up * 3 + side, -up, hit));
            ExpectVec(hit.normal, up);
            ExpectVec(hit.point, side);
            EXPECT_FALSE(Physics::Raycast(up * 3 + turn * Vector3{3, 0, 0}, -up));  // beyond its edge
        }
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, PartsOfABodyAreHitOneByOne) {
    GameObject* body = Make("body", {0, 0, 0});
    AddSphere(body, 0.5f);
    GameObject* arm = Make("arm", {3, 0, 0}, body->transform());
    AddBox(arm, {1, 1, 1});
    auto* rb = AddBody(body);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, kDown, hit));
    EXPECT_EQ(hit.collider.Get(), arm->GetComponent<Collider>());
    // The collider and transform are those of the part, while the body is found on its parent.
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), arm->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    rb->SetVelocity({0, 0, 5});
    Step(10);  // the body carries its part along
    // 10 steps of 0.02 s at 5 units per second.
    EXPECT_NEAR(arm->transform()->Position().z, 1.0f, 1e-3f);
    // At z = 1 the ray would miss the arm's old place, which ended at z = 0.5.
    ASSERT_TRUE(Physics::Raycast({3, 5, 1}, kDown, hit));
    EXPECT_EQ(hit.collider.Get(), arm->GetComponent<Collider>());
}

TEST_F(PhysicsTest, ShapeChangesAtRunTimeReachTheQueries) {
    GameObject* go = Make("pawn", {0, 0, 0});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, kDown, hit));
    // The default capsule stands 2 high around its centre, so its top is at 1.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    capsule->SetHeight(4);
    capsule->SetCenter({0, 2, 0});
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, kDown, hit));
    // Centre 2 plus half of the height 4.
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);
    capsule->SetDirection(2);
    capsule->SetRadius(1);
    // Lying along z with radius 1, the top is at 2 + 1 = 3. The straight part spans z from -1 to
    // 1, so 0.5 is clear of the caps.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0.5f}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
    go->transform()->SetLocalScale({2, 2, 2});  // radius 2, centre at y 4
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-4f);
    go->transform()->SetPosition({10, 0, 0});  // static colliders follow their transform
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown));
    EXPECT_TRUE(Physics::Raycast({10, 10, 0}, kDown));

    auto* mesh = Make("tile", {0, -20, 0})->AddComponent<MeshCollider>();
    EXPECT_FALSE(Physics::Raycast({0, -10, 0}, kDown));  // no mesh yet
    mesh->SetSharedMesh(Quad(1));
    EXPECT_TRUE(Physics::Raycast({0, -10, 0}, kDown));
    // The triangle refers to vertices 1 and 2 but only vertex 0 exists. The mesh is refused with
    // an error, and the quad set before must not stay behind to be hit.
    auto broken = std::make_shared<TriangleMesh>();
    broken->vertices = {{0, 0, 0}};
    broken->triangles = {0, 1, 2};
    LogCapture capture;
    mesh->SetSharedMesh(broken);
    EXPECT_FALSE(Physics::Raycast({0, -10, 0}, kDown));
    EXPECT_TRUE(capture.Contains("no valid triangles", LogType::Error));
}

TEST_F(PhysicsTest, HitsKeptAcrossStepsReadNullOnceTheColliderIsGone) {
    GameObject* go = Make("target", {0, 0, 0});
    AddSphere(go, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, kDown, hit));
    Object::Destroy(go);
    Step();
    // The hit keeps a handle that reads as null once its target is gone, and the accessors built
    // on it must return null too.
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

}  // namespace
}  // namespace physicstest
