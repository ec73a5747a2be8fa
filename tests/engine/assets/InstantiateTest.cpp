/*
 * Checks Instantiate on object hierarchies, single components and data assets. Most hierarchy
 * tests start from the rig that BuildRig makes, whose spinners hold references to objects inside
 * and outside the copied tree. The copy must point at its own parts where the original pointed at
 * its own, and keep references that lead elsewhere. The tests also cover when Awake and Start run,
 * where the copy is placed, a parent that lies inside the original, and inputs that end in a
 * logged error.
 */
#include "AssetTypes.h"
#include "engine/core/EngineFixture.h"

#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using namespace engine;
using assettest::Marker;
using assettest::Mood;
using assettest::Spinner;
using assettest::ToolData;
using assettest::Unregistered;

namespace {

class InstantiateTest : public enginetest::EngineTest {
protected:
    // The component types are registered once the engine is up and before a test body runs,
    // because Instantiate leaves out components whose type is not registered.
    void SetUp() override {
        EngineTest::SetUp();
        assettest::RegisterTypes();
    }
    // Data assets are cleared in a step of their own, after the engine has been torn down, so
    // instances made in one test do not reach the next.
    void TearDown() override {
        EngineTest::TearDown();
        DataAsset::DestroyAllInstances();
    }

    // Root "Rig" with children "Arm" (with a child "Hand") and an inactive "Spare"; the spinner
    // on the root refers inside (arm, hand's spinner, a route anchor) and outside (the world).
    void BuildRig() {
        world = GameObject::Create("World");
        rig = GameObject::Create("Rig");
        rig->SetLayer(5);
        rig->tag = "Player";
        rig->transform()->SetLocalPosition({1, 2, 3});
        rig->transform()->SetLocalScale({2, 2, 2});
        arm = GameObject::Create("Arm", rig->transform());
        arm->transform()->SetLocalPosition({0, 1, 0});
        hand = GameObject::Create("Hand", arm->transform());
        spare = GameObject::Create("Spare", rig->transform());
        spare->SetActive(false);
        spare->AddComponent<Marker>();

        root = rig->AddComponent<Spinner>();
        root->speed = 7;
        root->mood = Mood::Angry;
        root->steps = {1, 2, 3};
        root->curve.AddKey(0, 1);
        root->pivot = arm->transform();
        root->target = world;
        // One list mixes an inside and an outside reference, so each element has to be decided
        // separately.
        root->targets = {Ref<GameObject>(hand), Ref<GameObject>(world)};
        // This reference sits in a struct inside a vector, so remapping has to reach nested values
        // as well as plain fields.
        root->route = {assettest::Waypoint{{1, 0, 0}, 0.5f, Ref<Transform>(hand->transform())}};
        handSpinner = hand->AddComponent<Spinner>();
        handSpinner->speed = 3;
        handSpinner->SetEnabled(false);
        root->partner = handSpinner;
        // The two spinners refer to each other, so whichever is copied first points at one that
        // has no copy yet.
        handSpinner->partner = root;
    }

    // Null until BuildRig runs, so a test has to call it before using them.
    GameObject *world = nullptr, *rig = nullptr, *arm = nullptr, *hand = nullptr, *spare = nullptr;
    Spinner *root = nullptr, *handSpinner = nullptr;
};

// Compares the copy with the rig piece by piece: the tree, each object's own state, then the
// references.
TEST_F(InstantiateTest, CopiesTheHierarchyAndRemapsInsideReferences) {
    BuildRig();
    GameObject* copy = Instantiate(rig);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Rig(Clone)");
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_EQ(copy->tag, "Player");
    // The count is asserted first because the children are fetched by index below.
    ASSERT_EQ(copy->transform()->ChildCount(), 2);
    GameObject* armCopy = copy->transform()->GetChild(0)->gameObject();
    GameObject* spareCopy = copy->transform()->GetChild(1)->gameObject();
    GameObject* handCopy = armCopy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(armCopy->name, "Arm");
    EXPECT_EQ(handCopy->name, "Hand");
    EXPECT_FALSE(spareCopy->ActiveSelf());
    EXPECT_NE(spareCopy->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(armCopy->transform()->LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(copy->transform()->Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->transform()->LocalScale(), (Vector3{2, 2, 2}));

    auto* s = copy->GetComponent<Spinner>();
    auto* hs = handCopy->GetComponent<Spinner>();
    ASSERT_TRUE(s && hs);
    EXPECT_EQ(s->speed, 7);
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->curve.Length(), 1);
    EXPECT_TRUE(s->pivot == armCopy->transform());
    EXPECT_TRUE(s->partner == hs);
    EXPECT_TRUE(hs->partner == s);
    EXPECT_TRUE(s->target == world);  // outside the copied hierarchy: kept
    ASSERT_EQ(s->targets.size(), 2u);
    EXPECT_TRUE(s->targets[0] == handCopy);
    EXPECT_TRUE(s->targets[1] == world);
    ASSERT_EQ(s->route.size(), 1u);
    EXPECT_TRUE(s->route[0].anchor == handCopy->transform());
    EXPECT_EQ(s->route[0].wait, 0.5f);
    // The disabled state of the component is carried over too.
    EXPECT_FALSE(hs->Enabled());
    // The original is untouched.
    EXPECT_TRUE(root->partner == handSpinner);
    EXPECT_TRUE(root->pivot == arm->transform());
}

// The spinner records what it sees in Awake, which shows the order of steps inside Instantiate:
// values are copied and references remapped first, and Awake runs after that.
TEST_F(InstantiateTest, AwakeRunsInsideTheCallWithFieldsInPlaceOnlyWhenActive) {
    BuildRig();
    Spinner* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->name, "Rig(Clone)");
    EXPECT_EQ(copy->awakeCount, 1);
    EXPECT_EQ(copy->speedAtAwake, 7);
    ASSERT_NE(copy->partnerAtAwake, nullptr);
    // Awake already saw the copied partner and not the original's, so remapping was finished by
    // then.
    EXPECT_NE(copy->partnerAtAwake, handSpinner);
    EXPECT_EQ(copy->startCount, 0);
    // Start does not run inside Instantiate; it waits for the next step of the engine.
    Step();
    EXPECT_EQ(copy->startCount, 1);

    // Under an inactive parent, or from an inactive original: no Awake until activated.
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    // The copy is held back only by its parent, so activating the shelf is enough to run Awake,
    // and it runs once.
    Spinner* parked = Instantiate(root, shelf->transform());
    EXPECT_EQ(parked->awakeCount, 0);
    shelf->SetActive(true);
    EXPECT_EQ(parked->awakeCount, 1);

    // This comes last because the copies above need an active original.
    rig->SetActive(false);
    GameObject* dormant = Instantiate(rig);
    EXPECT_FALSE(dormant->ActiveSelf());
    EXPECT_EQ(dormant->GetComponent<Spinner>()->awakeCount, 0);
}

// Without a pose, a given parent keeps the original's local position, and no parent keeps its
// world position. A pose passed in is taken in world space even under a parent.
TEST_F(InstantiateTest, PlacesTheCopyByTheFormCalled) {
    BuildRig();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});

    GameObject* local = Instantiate(arm, parent->transform());
    EXPECT_EQ(local->transform()->Parent(), parent->transform());
    EXPECT_EQ(local->transform()->LocalPosition(), (Vector3{0, 1, 0}));

    GameObject* loose = Instantiate(arm);  // a root at the original's world position
    EXPECT_EQ(loose->transform()->Parent(), nullptr);
    EXPECT_EQ(loose->scene(), SceneManager::GetActiveScene());
    // The arm's world position is (1, 4, 3): its local (0, 1, 0) is doubled by the rig's scale and
    // added to (1, 2, 3).
    EXPECT_EQ(loose->transform()->Position(), arm->transform()->Position());

    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    GameObject* posed = Instantiate(rig, Vector3{0, 0, 5}, turn, parent->transform());
    EXPECT_EQ(posed->transform()->Parent(), parent->transform());
    const Vector3 p = posed->transform()->Position();
    // With the parent at x = 10, a position taken as local would end up at x = 10 and not at 0.
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.z, 5, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(posed->transform()->Rotation(), turn), 0, 1e-3f);
}

// The new copy becomes a descendant of the object being copied. It must not be picked up as one
// more child to copy, which would nest copies inside copies.
TEST_F(InstantiateTest, AParentInsideTheOriginalsOwnHierarchyGetsOneCopy) {
    BuildRig();
    GameObject* copy = Instantiate(rig, hand->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->Parent(), hand->transform());
    EXPECT_EQ(copy->transform()->ChildCount(), 2) << "the copy's own arm and spare, not a copy of the copy";
    EXPECT_EQ(hand->transform()->ChildCount(), 1);
    EXPECT_EQ(copy->transform()->GetChild(0)->GetChild(0)->ChildCount(), 0) << "the copied hand is empty";
    EXPECT_EQ(copy->GetComponent<Spinner>()->pivot.Get(), copy->transform()->GetChild(0));

    Spinner* handCopy = Instantiate(handSpinner, hand->transform());  // a component's object under itself
    ASSERT_NE(handCopy, nullptr);
    EXPECT_EQ(handCopy->transform()->Parent(), hand->transform());
    // The hand already holds the rig copy made above, so its own copy has that one child and not
    // itself as a second.
    EXPECT_EQ(handCopy->transform()->ChildCount(), 1) << "the rig copied under the hand before";
}

// Neither case stops the caller: an unregistered component is logged and skipped while the others
// are copied, and a null original is logged and gives null back.
TEST_F(InstantiateTest, UnregisteredComponentsAndNullOriginalsAreLogged) {
    LogCapture log;
    GameObject* go = GameObject::Create("Odd");
    go->AddComponent<Unregistered>();
    go->AddComponent<Marker>();
    GameObject* copy = Instantiate(go);
    EXPECT_TRUE(log.Contains("is not registered", LogType::Error));
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr);

    // The cast gives the null a type, which a bare nullptr would not supply to the call.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(log.Contains("The Object you want to instantiate is null.", LogType::Error));
}

TEST_F(InstantiateTest, DataAssetsCopyIntoRuntimeInstances) {
    auto* tool = DataAsset::CreateInstance<ToolData>();
    tool->name = "Axe";
    tool->level = 3;
    tool->damage = {1, 2};
    ToolData* copy = Instantiate(tool);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tool);
    EXPECT_EQ(copy->name, "Axe(Clone)");
    EXPECT_EQ(copy->level, 3);
    EXPECT_EQ(copy->damage, (std::vector<float>{1, 2}));
    EXPECT_TRUE(copy->IsRuntimeInstance());

    // The Ref is taken before the copy is destroyed and must then test false. The raw pointer is
    // not used after that point.
    Ref<ToolData> handle(copy);
    Object::DestroyImmediate(copy);
    EXPECT_FALSE(handle);
}

}  // namespace
