/*
 * Checks how a transform's local pose combines with its ancestors' into world values, and how
 * world values written to it are turned back into local ones. The tests build small parent and
 * child hierarchies, change one link and compare the poses read afterwards with values worked out
 * by hand or with the inverse operation. World poses are read before some changes on purpose,
 * because a stale result or a missed notice shows up only once a pose has been read. Angles are in
 * degrees and comparisons allow for rounding.
 */
#include "EngineFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/MathExpect.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;
using enginetest::EngineTest;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

// Building helpers shared by the tests. They hand back plain pointers that the tests never delete.
class TransformTest : public EngineTest {
protected:
    static Transform* Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
    // Sets the three local values after the parent is attached, so position, angles and scale are
    // relative to that parent, or to the world when there is none.
    static Transform* Placed(const char* name, Vector3 position, Vector3 euler, Vector3 scale,
                             Transform* parent = nullptr) {
        Transform* t = Make(name, parent);
        t->SetLocalPosition(position);
        t->SetLocalEulerAngles(euler);
        t->SetLocalScale(scale);
        return t;
    }
};

TEST_F(TransformTest, ChildWorldValuesFromItsParent) {
    Transform* parent = Placed("P", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
    Transform* child = Placed("C", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, parent);
    // A quarter turn about y takes +x to -z (left-handed); scale 2 doubles the offset.
    EXPECT_TRUE(Near(child->Position(), {1, 2, 1}));
    EXPECT_TRUE(SameRotation(child->Rotation(), Quaternion::Euler(0, 90, 0)));
    // The same quarter turn takes +z to +x and +x to -z, so forward and right follow the parent
    // although the child has no rotation of its own.
    EXPECT_TRUE(Near(child->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->Right(), {0, 0, -1}));
    EXPECT_TRUE(Near(child->LossyScale(), {2, 2, 2}));

    // Moving an ancestor reaches cached descendants.
    Transform* grandchild = Placed("G", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, child);
    // The offset (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and is added to the child's
    // (1, 2, 1). This read also comes before the parent moves, so the checks below would catch a
    // world pose kept from here.
    EXPECT_TRUE(Near(grandchild->Position(), {3, 2, 1}));
    parent->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(grandchild->Position(), {2, 0, -2}));
    parent->SetLocalScale({1, 1, 1});
    // With the parent's scale back at 1, both offsets halve: (0, 0, -1) for the child plus (1, 0,
    // 0) for the grandchild.
    EXPECT_TRUE(Near(grandchild->Position(), {1, 0, -1}));
}

TEST_F(TransformTest, WorldAndLocalRoundTrips) {
    struct Case {
        Vector3 parentPosition, parentEuler, parentScale, localPosition, localEuler;
    };
    // The rows go from no parent transform, through rotation alone and uneven scale, to even
    // shrinking. The child's own scale stays 1 throughout.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}},
        {{5, -2, 1}, {30, 60, 10}, {1, 1, 1}, {-1, 4, 2}, {15, 0, 80}},
        {{0, 3, 0}, {0, 45, 0}, {2, 3, 4}, {1, 1, 1}, {0, 30, 0}},
        {{-7, 0, 2}, {90, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 10}, {45, 45, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << c.parentPosition << c.parentEuler << c.parentScale);
        engine::Application::Shutdown();
        Transform* parent = Placed("P", c.parentPosition, c.parentEuler, c.parentScale);
        Transform* child = Placed("C", c.localPosition, c.localEuler, {1, 1, 1}, parent);

        const Vector3 world = child->Position();
        // The child's position is its local position seen as a point in the parent's space, so the
        // two ways of computing it must agree.
        EXPECT_TRUE(Near(world, parent->TransformPoint(c.localPosition), 1e-4f));
        EXPECT_TRUE(Near(parent->InverseTransformPoint(world), c.localPosition, 1e-4f));
        const Vector3 d{0.3f, -0.5f, 0.8f};
        // Directions are rotated only, while vectors are rotated and scaled. Each has to be undone
        // by its own inverse; mixing the pairs would fail in the rows with a scaled parent.
        EXPECT_TRUE(Near(parent->InverseTransformDirection(parent->TransformDirection(d)), d, 1e-5f));
        EXPECT_TRUE(Near(parent->InverseTransformVector(parent->TransformVector(d)), d, 1e-5f));
        EXPECT_NEAR(parent->TransformDirection(d).Magnitude(), d.Magnitude(), 1e-5f);  // no scale

        // Writing the world values back gives the same local ones.
        const Quaternion rotation = child->Rotation();
        // Clears the local pose first, so that the world setters have to rebuild it and cannot
        // pass by leaving the old values in place.
        child->SetLocalPosition({0, 0, 0});
        child->SetLocalRotation(Quaternion::Identity());
        child->SetPosition(world);
        child->SetRotation(rotation);
        EXPECT_TRUE(Near(child->LocalPosition(), c.localPosition, 1e-4f));
        EXPECT_TRUE(SameRotation(child->LocalRotation(), Quaternion::Euler(c.localEuler)));
        // The child's own world position is the origin of its local space, so its inverse matrix
        // must take it to zero.
        EXPECT_TRUE(Near(child->WorldToLocalMatrix().MultiplyPoint3x4(world), Vector3::Zero(), 1e-4f));
    }
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "world position stays" : "local values stay");
        engine::Application::Shutdown();
        Transform* parent = Placed("P", {1, 1, 1}, {0, 90, 0}, {2, 2, 2});
        Transform* child = Placed("C", {5, 0, 0}, {0, 45, 0}, {1, 1, 1});
        // The flag chooses which values survive. With true the local ones are recomputed to hold
        // the world pose; with false they are kept and the world pose changes.
        child->SetParent(parent, stays);
        if (stays) {
            EXPECT_TRUE(Near(child->Position(), {5, 0, 0}, 1e-4f));
            EXPECT_TRUE(SameRotation(child->Rotation(), Quaternion::Euler(0, 45, 0)));
            EXPECT_TRUE(Near(child->LossyScale(), {1, 1, 1}, 1e-5f));
            // World scale 1 under a parent of scale 2 needs a local scale of 0.5.
            EXPECT_TRUE(Near(child->LocalScale(), {0.5f, 0.5f, 0.5f}));
        } else {
            EXPECT_TRUE(Near(child->LocalPosition(), {5, 0, 0}));
            // The kept offset (5, 0, 0) doubles to (10, 0, 0), turns to (0, 0, -10) and is added
            // to the parent's (1, 1, 1). The rotations add up as 90 + 45 = 135.
            EXPECT_TRUE(Near(child->Position(), {1, 1, -9}, 1e-4f));
            EXPECT_TRUE(SameRotation(child->Rotation(), Quaternion::Euler(0, 135, 0)));
        }
        // And back to the root, keeping the world values.
        const Vector3 world = child->Position();
        // Without a parent, local and world position are the same thing, so the old world position
        // must now be the local one.
        child->SetParent(nullptr);
        EXPECT_TRUE(Near(child->LocalPosition(), world, 1e-4f));
    }
}

TEST_F(TransformTest, LossyScaleMultipliesDownTheHierarchy) {
    Transform* parent = Placed("P", {0, 0, 0}, {0, 90, 0}, {2, 3, 4});
    Transform* child = Placed("C", {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 2}, parent);
    // Multiplied axis by axis: 2 * 0.5, 3 * 1 and 4 * 2. The parent's quarter turn must not swap x
    // and z, since the child's axes are turned along with it.
    EXPECT_TRUE(Near(child->LossyScale(), {1, 3, 8}, 1e-5f));
    child->SetLocalScale({-1, 1, 1});
    // A negative scale keeps its sign on the way down: 2 * -1 = -2.
    EXPECT_TRUE(Near(child->LossyScale(), {-2, 3, 4}, 1e-5f));
}

TEST_F(TransformTest, DirectionSettersAndEulerAngles) {
    Transform* t = Make("T");
    t->SetForward({1, 0, 0});
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t->Up(), {0, 1, 0}));
    // One axis alone does not fix a rotation, so after this setter and the next only the axis that
    // was set is checked.
    t->SetUp({0, 0, 1});
    EXPECT_TRUE(Near(t->Up(), {0, 0, 1}));
    t->SetRight({0, 1, 0});
    EXPECT_TRUE(Near(t->Right(), {0, 1, 0}));

    t->SetEulerAngles({10, 20, 30});
    EXPECT_TRUE(Near(t->EulerAngles(), {10, 20, 30}, 1e-3f));
    Transform* child = Make("C", t);
    // The angles are world angles although the child has a rotated parent. The setter has to store
    // a local rotation which, put after the parent's, gives the quarter turn checked below.
    child->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(child->EulerAngles(), {0, 90, 0}, 1e-3f));
    EXPECT_TRUE(SameRotation(t->Rotation() * child->LocalRotation(), Quaternion::Euler(0, 90, 0)));
}

TEST_F(TransformTest, RotateInOwnOrWorldFrame) {
    // This start turns the object's own y axis to world -x, so a turn about its own y and one
    // about world y give different results.
    const Quaternion start = Quaternion::Euler(0, 0, 90);
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    struct Case {
        const char* what;
        void (*apply)(Transform*);
        Quaternion expected;
    };
    // Multiplying on the right applies the turn in the object's own frame, on the left in the
    // world frame. The calls without a Space argument must act in the own frame.
    const Case cases[] = {
        {"euler, self", [](Transform* t) { t->Rotate(0, 90, 0); }, start * turn},
        {"euler, world", [](Transform* t) { t->Rotate({0, 90, 0}, Space::World); }, turn * start},
        {"axis, self", [](Transform* t) { t->Rotate(Vector3::Up(), 90); }, start * turn},
        {"axis, world", [](Transform* t) { t->Rotate(Vector3::Up(), 90, Space::World); }, turn * start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent's 30 degrees make world and local rotation differ, so a world result stored
        // as a local one would fail.
        Transform* parent = Placed("P", {0, 0, 0}, {0, 30, 0}, {1, 1, 1});
        Transform* t = Make("T", parent);
        t->SetRotation(start);
        c.apply(t);
        EXPECT_TRUE(SameRotation(t->Rotation(), c.expected)) << c.what;
    }
}

TEST_F(TransformTest, RotateAroundAndLookAt) {
    Transform* t = Make("T");
    t->SetPosition({1, 0, 0});
    // Turns the position about the pivot and the object itself by the same angle: (1, 0, 0) goes
    // to (0, 0, -1), and the rotation becomes 90 degrees about y.
    t->RotateAround({0, 0, 0}, Vector3::Up(), 90);
    EXPECT_TRUE(Near(t->Position(), {0, 0, -1}));
    EXPECT_TRUE(SameRotation(t->Rotation(), Quaternion::Euler(0, 90, 0)));

    t->LookAt(Vector3{0, 0, 5});
    EXPECT_TRUE(Near(t->Forward(), {0, 0, 1}));
    Transform* target = Make("Target");
    target->SetPosition({3, 0, -1});
    // The object stands at (0, 0, -1), so the target at (3, 0, -1) lies straight along +x.
    t->LookAt(target);
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
    t->LookAt(t->Position());  // no direction: unchanged
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
}

// Physics and drawing may both mirror one transform: each watcher is told of a change once
// until the pose is read again, and a removed one no more.
TEST_F(TransformTest, SeveralWatchersAreToldOfChanges) {
    // Counts the notices it receives, so the test can tell a repeated notice from a single one.
    struct Counter : engine::detail::TransformWatcher {
        int told = 0;
        void WorldChanged(engine::Transform&) override { ++told; }
    } a, b;
    GameObject* parent = GameObject::Create("Parent");
    Transform* t = GameObject::Create("Child", parent->transform())->transform();
    t->AddWatcher(&a);
    t->AddWatcher(&b);
    t->AddWatcher(&a);  // once only
    (void)t->Position();
    // Moves the parent, not the watched transform: a change further up must be reported as well.
    // The pose read just before this is what makes the notice due.
    parent->transform()->SetPosition({1, 0, 0});
    t->SetLocalPosition({0, 1, 0});  // not read since: not told again
    // Registered twice but told once, and the second change added nothing because the pose was not
    // read in between.
    EXPECT_EQ(a.told, 1);
    EXPECT_EQ(b.told, 1);
    t->RemoveWatcher(&a);
    EXPECT_FALSE(t->IsWatchedBy(&a));
    (void)t->Position();
    // The read above makes a notice due again. It reaches b alone, whose count goes to 2, while
    // the removed a stays at 1.
    t->SetLocalPosition({0, 2, 0});
    EXPECT_EQ(a.told, 1);
    EXPECT_EQ(b.told, 2);
}

}  // namespace
