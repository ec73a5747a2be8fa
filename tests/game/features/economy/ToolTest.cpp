// Tools and armor: a swing handles every collider once until the list is cleared, hands
// interactables to the holder's actions and attacks only other gangs; hiding switches trails and
// detectors off; the hand and the chest or head point hold the models.
#include "EconomyWorld.h"

#include "features/economy/Armor.h"
#include "world/pawns/PawnCombat.h"

#include <gtest/gtest.h>

namespace economytest {
namespace {

// An interactable that counts what it is told.
class CountingInteractable : public engine::Behaviour, public IInteractable {
public:
    // Enter and stay are counted apart because the holder's actions report a first contact as one
    // and a repeated contact as the other.
    int enters = 0;
    int stays = 0;
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnInteractionEnter(Pawn*) override { ++enters; }
    void OnInteractionStay(Pawn*) override { ++stays; }
    void OnInteractionExit(Pawn*) override {}
};

// An attackable with no pawn behind it (as a kraken's leg is), keeping the hits it takes.
class CountingAttackable : public engine::Behaviour, public IAttackable {
public:
    std::vector<float> hits;
    Pawn* by = nullptr;
    bool alive = true;
    bool Alive() const override { return alive; }
    ::Gang Gang() const override { return Gang::Kraken; }
    // Null here means the tool has to work through the attackable interface and cannot rely on a
    // pawn being there.
    Pawn* AttackablePawn() const override { return nullptr; }
    void Damage(float damage, AttackType, Pawn* attacker) override {
        hits.push_back(damage);
        by = attacker;
    }
};

// Adds a real axe to the economy world: a template with a Tool and two trigger detectors, so the
// tests run the tool's own collider handling.
class ToolTest : public ::testing::Test, public EconomyWorld {
protected:
    void SetUp() override {
        BuildEconomy();
        engine::TypeRegistry::Register<CountingInteractable>("CountingInteractable");
        realTemplate = MakeTemplate("RealAxe");
        auto* model = realTemplate->AddComponent<Tool>();
        // Two detectors, so that one swing can report the same collider twice.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* detector = engine::GameObject::Create("Detector", realTemplate->transform());
            InteractionDetector d;
            // The redirector and the trigger sit on the same child object, and the tool hears of
            // contacts through the redirector's event.
            d.redirector = detector->AddComponent<RedirectOnTriggerEnter>();
            auto* trigger = detector->AddComponent<engine::SphereCollider>();
            trigger->SetIsTrigger(true);
            d.colliders.emplace_back(trigger);
            model->interactionDetectors.push_back(d);
        }
        realAxe = &catalogues.Tool("RealAxe", ToolType::Axe, 0);
        realAxe->prefab = realTemplate;
        // Null gives the fallback stats, whose damage is exactly 1; the health checks below rest
        // on that.
        realAxe->Setup(nullptr);
    }
    void TearDown() override { ClearEconomy(); }

    engine::GameObject* realTemplate = nullptr;
    // Points to the catalogue's record, so a test can change the asset's fields through it.
    ToolData* realAxe = nullptr;
};

TEST_F(ToolTest, ASwingHandlesEachColliderOnceAndAttacksOnlyOtherGangs) {
    Player* player = MakeHolder(5, realAxe);
    // The inventory hands the tool out under a more general type, and the cast fails with null if
    // the template's Tool is not what the holder got.
    auto* tool = dynamic_cast<Tool*>(player->Inventory()->Tool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->transform()->Parent(), player->Skin()->RightHandPoint());

    engine::GameObject* target = engine::GameObject::Create("Target");
    auto* counted = target->AddComponent<CountingInteractable>();
    auto* collider = target->AddComponent<engine::SphereCollider>();
    // Both detectors report the same collider in one swing.
    for (const InteractionDetector& d : tool->interactionDetectors) d.redirector->Event().Invoke(collider);
    EXPECT_EQ(counted->enters, 1);
    // Without the reset the collider would still count as handled and the next hit would be
    // dropped.
    tool->ResetDetectedColliders();
    tool->OnDetectorHit(collider);
    EXPECT_EQ(counted->stays, 1);  // still listed by the actions: the next hit is a stay

    NPCData& troll = Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy, 50);
    // An enemy by pawn type but of the player's gang: the gang, not the type, decides whether the
    // swing hurts.
    NPCData& friendRecord = Record<NPCData>("Friend", Gang::Player, PawnType::Enemy, 50);
    Enemy* enemy = MakeEnemy(troll, TileDirection(60));
    Enemy* mate = MakeEnemy(friendRecord, TileDirection(80));
    tool->ResetDetectedColliders();
    tool->OnDetectorHit(mate->attackableColliders[0].Get());
    EXPECT_EQ(mate->Health()->HealthCurrent(), 50);
    tool->OnDetectorHit(enemy->attackableColliders[0].Get());
    // The second report of this collider in the same swing is ignored, so health goes from 50 to
    // 49 and not to 48.
    tool->OnDetectorHit(enemy->attackableColliders[0].Get());
    EXPECT_EQ(enemy->Health()->HealthCurrent(), 49);  // one attack of 1 damage
}

TEST_F(ToolTest, ASwingWoundsAnAttackableThatHasNoPawnUntilItIsDead) {
    realAxe->damage = RangeF(3, 3);
    // SetUp has already set the axe up with damage 1, so the new range takes effect through
    // another Setup, made before the holder gets the tool.
    realAxe->Setup(nullptr);
    Player* player = MakeHolder(5, realAxe);
    auto* tool = dynamic_cast<Tool*>(player->Inventory()->Tool());
    ASSERT_NE(tool, nullptr);
    engine::GameObject* target = engine::GameObject::Create("Leg");
    auto* leg = target->AddComponent<CountingAttackable>();
    // The collider sits on a child while the attackable is on the parent, so the tool has to look
    // up the hierarchy to find it.
    engine::GameObject* hittable = engine::GameObject::Create("Hittable", target->transform());
    hittable->SetLayer(pawntest::PAWNS);
    auto* collider = hittable->AddComponent<engine::SphereCollider>();
    tool->OnDetectorHit(collider);
    ASSERT_EQ(leg->hits.size(), 1u);
    EXPECT_EQ(leg->hits[0], 3.0f);
    EXPECT_EQ(leg->by, player);
    leg->alive = false;
    // The list is cleared first, so that the missing second hit can be due to the dead target
    // alone and not to a collider already handled.
    tool->ResetDetectedColliders();
    tool->OnDetectorHit(collider);
    EXPECT_EQ(leg->hits.size(), 1u);
}

TEST_F(ToolTest, HidingSwitchesTrailsAndDetectorsOffEvenWhenInactiveAndAReturnedToolLosesItsHandlers) {
    Player* player = MakeHolder(5, realAxe);
    auto* tool = dynamic_cast<Tool*>(player->Inventory()->Tool());
    ASSERT_NE(tool, nullptr);
    // Both are switched on first; otherwise the checks after hiding would pass without anything
    // having changed.
    tool->ToggleInteractionDetectors(true, false);
    tool->ToggleTrails(true, false);
    EXPECT_TRUE(tool->interactionDetectors[0].colliders[0]->Enabled());
    // The object is made inactive before Toggle, because hiding must reach the detector colliders
    // even then. If they stayed enabled, the tool would come back with live detectors.
    tool->gameObject()->SetActive(false);
    tool->Toggle(false, true, false);
    EXPECT_FALSE(tool->InteractionDetectorsEnabled());
    EXPECT_FALSE(tool->TrailsEnabled());
    EXPECT_FALSE(tool->interactionDetectors[0].colliders[0]->Enabled());

    // Returning the tool drops its handlers from the redirector events, so a tool that is used
    // again does not answer one contact through old subscriptions.
    tool->OnReturn();
    EXPECT_EQ(tool->interactionDetectors[0].redirector->Event().Count(), 0);
}

TEST_F(ToolTest, HandsAndArmorPointsHoldTheModels) {
    struct Case {
        Hand hand;
        bool left;
    };
    // A tool for both hands hangs from the right hand, like a right-handed one.
    for (const Case c : {Case{Hand::Left, true}, Case{Hand::Right, false}, Case{Hand::Both, false}}) {
        // The hand is changed without a new Setup, unlike the damage above, and still counts for
        // the next holder.
        realAxe->hand = c.hand;
        // The hand's value times 20 puts the holders on different tiles, so they do not stand in
        // each other's way.
        Player* player = MakeHolder(5 + static_cast<int>(c.hand) * 20, realAxe);
        auto* tool = dynamic_cast<Tool*>(player->Inventory()->Tool());
        ASSERT_NE(tool, nullptr);
        PawnSkin* skin = player->Skin();
        EXPECT_EQ(tool->transform()->Parent(), c.left ? skin->LeftHandPoint() : skin->RightHandPoint());
    }

    engine::GameObject* armorTemplate = MakeTemplate("Helmet");
    armorTemplate->AddComponent<Armor>();
    ArmorData& helmet = catalogues.Armor("Helmet1", ArmorType::Helmet, 0);
    helmet.prefab = armorTemplate;
    helmet.healthBuff = 5;
    // The buff is written before Setup, which takes the 5 into the armor's stats.
    helmet.Setup(nullptr);
    EXPECT_EQ(helmet.ArmorStats()->HealthBuff(), 5);
    Player* wearer = MakeHolder(90, axe);
    wearer->Inventory()->SetArmor(&helmet);
    // Armor is kept by type, and at() throws if no helmet was put on.
    auto* worn = dynamic_cast<Armor*>(wearer->Inventory()->Armors().at(ArmorType::Helmet));
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->transform()->Parent(), wearer->Skin()->HeadPoint());
    EXPECT_TRUE(worn->Active());
}

}  // namespace
}  // namespace economytest
