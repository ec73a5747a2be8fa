/*
 * Checks what happens to fragments, called gibs here, when their group breaks. A gib starts
 * kinematic; Gibify on its group releases it, after which gravity toward the planet, thrown
 * forces, a new parent or a dissolve can act on it. Most tests make their gibs first, then
 * initialize the level, then break the group and step frames of 0.125 seconds, since velocities
 * and fades show up over frames. A dissolved gib ends under the trash holder, which the fixture
 * sets up as shared state and clears again.
 */
#include "LevelTestSupport.h"

#include "core/TrashManager.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "foundation/ShaderHash.h"
#include "world/level/Gib.h"
#include "world/level/GibGroup.h"
#include "world/level/IGibAttachable.h"
#include "world/level/Planet.h"

#include <gmock/gmock.h>

using engine::GameObject;
using engine::Vector3;

namespace {

// Stands in for an object stuck to a fragment and records which gib it was handed.
class Follower : public engine::Behaviour, public IGibAttachable {
public:
    Gib* attachedTo = nullptr;
    void AttachToGib(Gib* gib) override { attachedTo = gib; }
};

// A level on a planet of radius 5 at the origin (gravity 20), with a trash holder.
class GibTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        levelObject = GameObject::Create("Level");
        level = levelObject->AddComponent<Level>();
        planet = GameObject::Create("Planet", levelObject->transform())->AddComponent<Planet>();
        planet->radius = 5;
        level->planet = planet;
        trash = GameObject::Create("Trash");
        TrashManager::Initialize(trash->transform());
        group = ManualGroup("Crate", levelObject->transform());
    }
    void TearDown() override {
        // The trash holder is static, so it is cleared before the base teardown; otherwise it
        // could still point at this test's object afterwards.
        TrashManager::Initialize(nullptr);
        WorldTest::TearDown();
    }

    // A group that breaks only when called (made before its object wakes, which would break it).
    static GibGroup* ManualGroup(const char* name, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        auto* made = go->AddComponent<GibGroup>();
        made->gibifyOn = ExecuteOnType::Manual;
        go->SetActive(true);
        return made;
    }

    // A kinematic fragment of the group at a position, with a renderer of two materials.
    Gib* MakeGib(Vector3 position) {
        GameObject* go = GameObject::Create("Gib", group->transform());
        go->transform()->SetPosition(position);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({nullptr, nullptr});
        auto* gib = go->AddComponent<Gib>();
        // Called by hand after the other components are added, so that the gib can find them all.
        gib->FindComponents();
        group->gibs.emplace_back(gib);
        // The gib is listed in both the group and the level. The level's list is the one that must
        // shrink when a dissolved gib is trashed.
        level->levelElementObjects.emplace_back(go);
        return gib;
    }
    // Call it after the gibs are made, so that the level is initialized with its full list of
    // elements.
    void Start() { level->Initialize(0, nullptr, true); }

    // Property blocks are stored per material slot, so the index chooses which of the gib's two
    // materials is read.
    static float Visibility(const Gib* gib, int material) {
        engine::MaterialPropertyBlock block;
        gib->Renderer()->GetPropertyBlock(block, material);
        return block.GetFloat(ShaderHash::VISIBILITY);
    }

    GameObject* levelObject = nullptr;
    Level* level = nullptr;
    Planet* planet = nullptr;
    GameObject* trash = nullptr;
    GibGroup* group = nullptr;
};

TEST_F(GibTest, ReleasedGibsFallTowardThePlanetsCentreFromEverySide) {
    // With thrown forces off, gravity is the only thing left to move the gibs.
    group->forces.enabled = false;
    const Vector3 starts[] = {{0, 12, 0}, {12, 0, 0}, {0, 0, -12}, {7, -7, 0}};
    std::vector<Gib*> gibs;
    for (Vector3 start : starts) gibs.push_back(MakeGib(start));
    for (Gib* gib : gibs) gib->gravityMultiplier = 0.1f;  // 2 units per second squared
    // It is released with the others but has no gravity, so it shows that the release itself adds
    // no motion.
    Gib* floating = MakeGib({0, -12, 0});
    floating->gravityMultiplier = 0;
    Start();

    Step(2);
    for (std::size_t i = 0; i < gibs.size(); ++i)
        EXPECT_EQ(gibs[i]->transform()->Position(), starts[i]) << "kinematic until released";
    group->Gibify();
    // At 2 units per second squared, half a second gives a fall of about 0.5 * 2 * 0.25 = 0.25
    // units, just over the 0.2 demanded below.
    Step(4);  // half a second
    for (std::size_t i = 0; i < gibs.size(); ++i) {
        const Vector3 position = gibs[i]->transform()->Position();
        EXPECT_LT(position.Magnitude(), starts[i].Magnitude() - 0.2f) << i;
        // Straight down toward the centre: the direction from the centre is unchanged.
        EXPECT_GT(Vector3::Dot(position.Normalized(), starts[i].Normalized()), 0.9999f) << i;
        // A negative product with the outward direction means the velocity points inward, on
        // whichever side of the planet the gib began.
        EXPECT_LT(Vector3::Dot(gibs[i]->Rigidbody()->Velocity(), starts[i].Normalized()), 0) << i;
    }
    EXPECT_EQ(floating->Rigidbody()->Velocity(), Vector3::Zero());
    EXPECT_EQ(floating->transform()->Position(), (Vector3{0, -12, 0}));
}

TEST_F(GibTest, AGroupBreaksOnceAndThrowsItsGibsAsConfigured) {
    // Both ranges have equal ends, which takes the chance out of the strength: 1 from the
    // spherical part and 0 from the world part give a speed of exactly 1. The direction stays
    // random.
    group->forces.sphericalForcePower = RangeF(1, 1);
    group->forces.worldForcePower = RangeF(0, 0);
    group->forces.hemiSphericalForce = true;
    std::vector<Gib*> gibs;
    // Twelve gibs make the upward check meaningful. If directions were spread evenly over a full
    // sphere, all twelve would point upward by chance about once in 4096 runs.
    for (int i = 0; i < 12; ++i) gibs.push_back(MakeGib({static_cast<float>(i), 20, 0}));
    // Gravity would change the speed during the step and spoil the comparison with 1.
    for (Gib* gib : gibs) gib->gravityMultiplier = 0;
    Start();
    group->Gibify();
    Step();
    for (Gib* gib : gibs) {
        EXPECT_FALSE(gib->Rigidbody()->IsKinematic());
        EXPECT_EQ(gib->Group(), group);
        EXPECT_NEAR(gib->Rigidbody()->Velocity().Magnitude(), 1, 1e-3);
        EXPECT_GE(gib->Rigidbody()->Velocity().y, 0) << "never thrown downward by the spherical part";
        EXPECT_NE(gib->Rigidbody()->AngularVelocity(), Vector3::Zero());
    }
    // Once only: a gib made kinematic again stays so.
    gibs[0]->Rigidbody()->SetIsKinematic(true);
    // Kinematic serves as the marker here: a second break would release the gib and clear it.
    group->Gibify();
    EXPECT_TRUE(gibs[0]->Rigidbody()->IsKinematic());
}

TEST_F(GibTest, WithoutForcesNoTorqueIsAdded) {
    group->forces.enabled = false;
    // Torque is switched on explicitly, so the missing spin below is due to the forces switch,
    // which governs torque as well.
    group->torque.enabled = true;
    Gib* gib = MakeGib({0, 20, 0});
    gib->gravityMultiplier = 0;
    Start();
    group->Gibify();
    Step();
    EXPECT_EQ(gib->Rigidbody()->Velocity(), Vector3::Zero());
    EXPECT_EQ(gib->Rigidbody()->AngularVelocity(), Vector3::Zero());
}

TEST_F(GibTest, EnableGroupsBreakOnTheFirstEnableOnly) {
    GameObject* holder = GameObject::Create("Holder");
    // The holder is off while the group is set up, so adding the component does not yet count as
    // an enable.
    holder->SetActive(false);
    auto* onEnable = holder->AddComponent<GibGroup>();
    onEnable->gibifyOn = ExecuteOnType::Enable;
    Gib* gib = MakeGib({0, 20, 0});
    // The gib is also in the fixture's manual group, but that one is never broken here, so a
    // release can only come from the holder's group.
    onEnable->gibs = {gib};
    Start();
    EXPECT_TRUE(gib->Rigidbody()->IsKinematic());
    holder->SetActive(true);
    EXPECT_TRUE(onEnable->gibified);
    EXPECT_FALSE(gib->Rigidbody()->IsKinematic());
    // Made kinematic again by hand, so that a second break on the next enable would be visible.
    gib->Rigidbody()->SetIsKinematic(true);
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(gib->Rigidbody()->IsKinematic());
}

TEST_F(GibTest, ChangingParentAdjustsTheScale) {
    struct Case {
        GibGroup::GibParentingData::ScaleAdjustmentType type;
        Vector3 scale;
        Vector3 expected;
    };
    using Type = GibGroup::GibParentingData::ScaleAdjustmentType;
    // The average of 1, 2 and 3 is 2 on each axis. The length of (3, 0, 4) is 5, so normalizing
    // gives (0.6, 0, 0.8). The last row leaves the scale untouched.
    const Case cases[] = {{Type::AverageFromAxes, {1, 2, 3}, {2, 2, 2}},
                          {Type::Normalized, {3, 0, 4}, {0.6f, 0, 0.8f}},
                          {Type::None, {1, 2, 3}, {1, 2, 3}}};
    GameObject* debris = GameObject::Create("Debris");
    GameObject* anchor = GameObject::Create("Anchor", debris->transform());
    for (const Case& c : cases) {
        // A group breaks only once, so each case needs a new one.
        auto* breaking = ManualGroup("Group");
        breaking->forces.enabled = false;
        breaking->parenting.changeParent = true;
        breaking->parenting.parentTransform = anchor->transform();
        breaking->parenting.scaleAdjustment = c.type;
        GameObject* piece = GameObject::Create("Piece", breaking->transform());
        piece->transform()->SetLocalScale(c.scale);
        piece->transform()->SetLocalPosition({1, 2, 3});
        piece->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* gib = piece->AddComponent<Gib>();
        gib->FindComponents();
        breaking->gibs = {gib};
        breaking->Gibify();
        // The piece goes under the parent of the given transform, beside the anchor and not below
        // it.
        EXPECT_EQ(piece->transform()->Parent(), debris->transform());
        EXPECT_EQ(piece->transform()->LocalPosition(), (Vector3{1, 2, 3}));
        EXPECT_EQ(piece->transform()->LocalScale(), c.expected);
    }
}

TEST_F(GibTest, DissolvingGibsFadeThenGoToTheTrash) {
    group->forces.enabled = false;
    group->dissolve.delay = RangeF(0, 0);
    group->dissolve.duration = RangeF(0.5f, 0.5f);  // four frames of 0.125 s
    Gib* fading = MakeGib({0, 20, 0});
    fading->dissolve = true;
    // It belongs to the same group and shares its dissolve settings, but its own flag is unset, so
    // it must outlast the fade.
    Gib* lasting = MakeGib({0, 21, 0});
    Start();
    Step();
    group->Gibify();
    // The fade starts in the same frame: t = 0.25 gives easeOut(0.75) on both materials.
    const float first = Visibility(fading, 0);
    EXPECT_LT(first, 1);
    EXPECT_GT(first, 0);
    // The group drives every material slot alike, so a fragment with two materials fades as a
    // whole.
    EXPECT_EQ(Visibility(fading, 1), first);
    Step(3);  // t = 1 written in the fourth frame
    EXPECT_LT(Visibility(fading, 0), first);
    EXPECT_TRUE(fading->gameObject()->ActiveSelf());
    Step();  // trashed one frame after t reached 1
    EXPECT_FALSE(fading->gameObject()->ActiveSelf());
    EXPECT_EQ(fading->transform()->Parent(), trash->transform());
    // One of the two registered gibs is gone from the level, so trashing also takes an element off
    // its list.
    EXPECT_EQ(level->LevelElements().size(), 1u);
    // Twenty frames are 2.5 seconds, five times the fade, so a late dissolve of the other gib
    // would show.
    Step(20);
    EXPECT_TRUE(lasting->gameObject()->ActiveSelf());
    EXPECT_EQ(lasting->transform()->Parent(), group->transform());
}

TEST_F(GibTest, AttachablesFollowTheReleasedGib) {
    Gib* gib = MakeGib({0, 20, 0});
    GameObject* withFollower = GameObject::Create("Follower");
    auto* follower = withFollower->AddComponent<Follower>();
    GameObject* plain = GameObject::Create("Plain");
    gib->AddAttachable(plain);  // refused: nothing to attach
    gib->AddAttachable(withFollower);
    // Adding the same object again must not create a second entry.
    gib->AddAttachable(withFollower);
    EXPECT_EQ(gib->attachableObjects.size(), 1u);
    // Switched off so that Activate has to turn the object on as well as release the body.
    gib->gameObject()->SetActive(false);
    Start();
    // Called directly instead of through a group, which shows that activation alone hands the gib
    // to its attachables.
    gib->Activate(3, 0.5f);
    EXPECT_TRUE(gib->gameObject()->ActiveSelf());
    EXPECT_FALSE(gib->Rigidbody()->IsKinematic());
    EXPECT_EQ(follower->attachedTo, gib);
}

}  // namespace
