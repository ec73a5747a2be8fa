/*
 * Tests the transform helpers: random choice, lookups by type and by name, destruction of
 * children, conversion of points and rotations, ancestry, and placement by a pivot. The tests
 * build small named hierarchies through the fixture's Make and compare the returned pointers or
 * the resulting world placement. Child order matters in the searches, because it decides which
 * match is found first. The random test scripts its draws and the destruction test uses a log
 * reached through a global pointer, and TearDown resets both.
 */
#include "foundation/TransformExt.h"

#include "FoundationTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using foundation_test::DrawsOf;

namespace {

class Marker : public engine::Behaviour {};
class OtherMarker : public engine::Behaviour {};

// Global because the engine creates the logger components and the test cannot pass them a list.
// While it is null, destruction goes unrecorded.
std::vector<std::string>* destroyLog = nullptr;
class DestroyLogger : public engine::Behaviour {
protected:
    void OnDestroy() override {
        if (destroyLog) destroyLog->push_back(gameObject()->name);
    }
};

// Compares by component with a tolerance of 1e-4, since rotations leave small rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformExtTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::Shutdown(); }
    void TearDown() override {
        engine::Random::ScriptDraws({});
        engine::Application::Shutdown();
        destroyLog = nullptr;
    }
    static Transform* Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

// The scripted draw 4 selects index 4 % 3 = 1, which is B. A leaf gives null but still uses one
// draw, so the number of draws does not depend on whether there are children.
TEST_F(TransformExtTest, RandomChildDrawsOnceEvenWithoutChildren) {
    Transform* root = Make("Root");
    Transform* children[] = {Make("A", root), Make("B", root), Make("C", root)};
    engine::Random::ScriptDraws({4});  // 4 % 3
    Transform* picked = nullptr;
    EXPECT_EQ(DrawsOf([&] { picked = TransformExt::GetRandomChild(root); }), 1u);
    EXPECT_EQ(picked, children[1]);
    EXPECT_EQ(DrawsOf([&] { picked = TransformExt::GetRandomChild(children[0]); }), 1u);
    EXPECT_EQ(picked, nullptr);
    EXPECT_THROW(TransformExt::GetRandomChild(nullptr), std::invalid_argument);
}

TEST_F(TransformExtTest, TypedLookUpsWalkAncestorsAndSkipLayerOneAndTheIgnoredSubtree) {
    Transform* root = Make("Root");
    Transform* a = Make("A", root);
    Transform* a1 = Make("A1", a);
    Transform* b = Make("B", root);
    Transform* b1 = Make("B1", b);
    Transform* c = Make("C", root);
    for (Transform* t : {root, a, a1, b, b1, c}) t->gameObject()->AddComponent<Marker>();
    a->gameObject()->AddComponent<Marker>();  // a second one on A: only the first counts
    // The layer leaves out A's own components but not the objects below it, so A1 is still found.
    a->gameObject()->SetLayer(1);
    b1->gameObject()->AddComponent<OtherMarker>();

    // The flag decides whether the search begins at the object itself or at its parent. B1 carries
    // both marker types, so with false the Marker found is the one on B, and OtherMarker is not
    // found at all.
    EXPECT_EQ(TransformExt::FindUpOfType<OtherMarker>(b1, true), b1->gameObject()->GetComponent<OtherMarker>());
    EXPECT_EQ(TransformExt::FindUpOfType<OtherMarker>(b1, false), nullptr);
    EXPECT_EQ(TransformExt::FindUpOfType<Marker>(b1, false), b->gameObject()->GetComponent<Marker>());
    EXPECT_EQ(TransformExt::FindUpOfType<Marker>(root, false), nullptr);

    std::vector<Transform*> owners;
    for (Marker* m : TransformExt::GetComponentsInChildrenIgnoring<Marker>(root, b)) owners.push_back(m->transform());
    EXPECT_EQ(owners, (std::vector<Transform*>{root, a1, c})) << "A is on layer 1, B's subtree is ignored";

    // The overload with a list appends and does not clear: the null already there plus the markers
    // of B and B1 make 3.
    std::vector<Marker*> appended{nullptr};
    TransformExt::GetComponentsInChildrenIgnoring<Marker>(b, nullptr, appended);
    EXPECT_EQ(appended.size(), 3u);
    // Ignoring the start object itself leaves nothing, and a null start gives an empty list
    // instead of throwing.
    EXPECT_TRUE(TransformExt::GetComponentsInChildrenIgnoring<Marker>(b, b).empty());
    EXPECT_TRUE(TransformExt::GetComponentsInChildrenIgnoring<Marker>(nullptr, nullptr).empty());
}

// The name occurs three times: on the root, below A, and on A's later sibling. The breadth-first
// search tests the start object first and so returns the root. The depth-first search leaves the
// start out and finishes A's subtree before moving on to the sibling, so it returns the deeper
// match.
TEST_F(TransformExtTest, SearchesByNameBreadthFirstFromTheParentAndDepthFirstBelowIt) {
    Transform* root = Make("target");
    Transform* a = Make("A", root);
    Transform* deep = Make("target", a);
    Transform* b = Make("target", root);
    Make("B1", b);
    EXPECT_EQ(TransformExt::FindDeepBreadthFirst(root, "target"), root);
    EXPECT_EQ(TransformExt::FindDeepBreadthFirst(a, "target"), deep);
    EXPECT_EQ(TransformExt::FindDeepDepthFirst(root, "target"), deep);
    EXPECT_EQ(TransformExt::FindDeepBreadthFirst(root, "B1")->Parent(), b);
    EXPECT_EQ(TransformExt::FindDeepBreadthFirst(root, "missing"), nullptr);
    EXPECT_EQ(TransformExt::FindDeepDepthFirst(deep, "target"), nullptr) << "the parent itself is not searched";
}

TEST_F(TransformExtTest, DestroyChildrenLastFirstAtOnceOrAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    destroyLog = &log;
    Transform* root = Make("Root");
    for (const char* name : {"A", "B", "C"}) Make(name, root)->gameObject()->AddComponent<DestroyLogger>();
    // With false the children are only marked, so the count stays at 3 until the frame has run.
    TransformExt::DestroyChildren(root, false);
    EXPECT_EQ(root->ChildCount(), 3);
    engine::Application::RunHeadless(1, 0.02f);
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));

    log.clear();
    for (const char* name : {"D", "E"}) Make(name, root)->gameObject()->AddComponent<DestroyLogger>();
    // With true they are gone when the call returns, with no frame needed. The order is last to
    // first in both modes.
    TransformExt::DestroyChildren(root, true);
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"E", "D"}));
}

// The 90 degree turn about y points local z along world x, so one unit forward from {1, 2, 3} is
// {2, 2, 3}. With scale applied, 1 * 5 * 2 would move the point by 10 to x = 11.
TEST_F(TransformExtTest, UnscaledPointsIgnoreScaleAndRoundTrip) {
    Transform* parent = Make("Parent");
    parent->SetLocalScale({2, 2, 2});
    Transform* t = Make("T", parent);
    t->SetPosition({1, 2, 3});
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->SetLocalScale({3, 1, 5});
    const Vector3 world = TransformExt::TransformPointUnscaled(t, {0, 0, 1});
    ExpectNear(world, {2, 2, 3});
    ExpectNear(TransformExt::InverseTransformPointUnscaled(t, world), {0, 0, 1});
    EXPECT_THROW(TransformExt::TransformPointUnscaled(nullptr, {}), std::invalid_argument);
}

TEST_F(TransformExtTest, AncestryTestsPathsAndChildren) {
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    Transform* c = Make("C", b);
    // Going up from C, B is one level away and A is two. A limit of 0 or 1 reaches just the direct
    // parent, 2 reaches A as well, and a negative value sets no limit. An object is not its own
    // child, and a null parent gives false even without a limit.
    const struct {
        const Transform* parent;
        int maxDepth;
        bool expected;
    } cases[] = {{b, 0, true}, {b, 1, true}, {a, 0, false}, {a, 1, false}, {a, 2, true},
                 {a, -1, true}, {c, -1, false}, {nullptr, -1, false}};
    for (const auto& k : cases)
        EXPECT_EQ(TransformExt::IsDeepChildOf(c, k.parent, k.maxDepth), k.expected) << "depth " << k.maxDepth;

    EXPECT_EQ(TransformExt::GetHierarchyPath(c), "A/B/C");
    EXPECT_EQ(TransformExt::GetHierarchyPath(a), "A");

    const auto children = TransformExt::GetChildrenEnumerator(a);
    Transform* d = Make("D", a);  // the sequence is lazy: added before it is walked
    std::vector<Transform*> seen;
    for (Transform* child : children) seen.push_back(child);
    EXPECT_EQ(seen, (std::vector<Transform*>{b, d}));
}

TEST_F(TransformExtTest, RotationsAndPlacementByPivot) {
    Transform* parent = Make("Parent");
    parent->SetRotation(Quaternion::Euler(0, 30, 0));
    Transform* body = Make("Body", parent);
    body->SetPosition({1, 0, 0});
    Transform* pivot = Make("Handle", body);
    pivot->SetLocalPosition({0, 0, 2});
    pivot->SetLocalRotation(Quaternion::Euler(0, 45, 0));

    const Quaternion world = Quaternion::Euler(10, 20, 0);
    // Turns a world rotation into the local one that produces it, so assigning the result under a
    // parent turned by 30 degrees must give the wanted world rotation.
    body->SetLocalRotation(TransformExt::InverseTransformRotation(body, world));
    EXPECT_LT(Quaternion::Angle(body->Rotation(), world), 0.01f);
    // This object has no parent, so its local and world rotations are the same and the input comes
    // back unchanged.
    EXPECT_TRUE(TransformExt::InverseTransformRotation(parent, world) == world);

    // The body is moved, not the pivot within it. The handle is turned 45 degrees relative to the
    // body, so a handle at 90 degrees needs the body at 45.
    TransformExt::SetPositionAndRotationByPivot(body, pivot, {5, 1, 0}, Quaternion::Euler(0, 90, 0));
    ExpectNear(pivot->Position(), {5, 1, 0});
    EXPECT_LT(Quaternion::Angle(pivot->Rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);

    // Turns the body about the handle, so the handle's position from the previous call has to stay
    // the same.
    TransformExt::SetRotationByPivot(body, pivot, Vector3{0, -60, 0});
    ExpectNear(pivot->Position(), {5, 1, 0});
    EXPECT_LT(Quaternion::Angle(pivot->Rotation(), Quaternion::Euler(0, -60, 0)), 0.01f);

    // This call moves without turning, so the distance from handle to body is kept. With the
    // handle at the origin, the body's position equals that offset.
    const Vector3 offset = body->Position() - pivot->Position();
    TransformExt::SetPositionByPivot(body, pivot, {0, 0, 0});
    ExpectNear(pivot->Position(), {0, 0, 0});
    ExpectNear(body->Position(), offset);
    EXPECT_THROW(TransformExt::SetPositionByPivot(body, nullptr, {}), std::invalid_argument);
}

}  // namespace
