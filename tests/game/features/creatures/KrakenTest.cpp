// The kraken on the test planet: its poisoned sea, the attack cycle with its turns, warnings and
// slams, hits on its legs, the cut, its death, and what its slams do to pawns.
#include "SetPieceTest.h"

#include "foundation/ShaderHash.h"

namespace setpiece {
namespace {

using engine::Color;
using engine::Vector3;

constexpr int LEGS = 4;
const Color SAFE{0, 0, 1, 1};
const Color DANGEROUS{0, 1, 0, 1};

// SetUp leaves the kraken initialised but not activated, so each test decides when the attack
// cycle starts.
class KrakenTest : public SetPieceTest {
protected:
    void SetUp() override {
        SetPieceTest::SetUp();
        // Both ends of the range are equal, which makes the damage of each slam exactly 12 and
        // lets the tests compare health without a tolerance.
        legData.damage = RangeF(12, 12);
        kraken = MakeKraken(LEGS);
        kraken->poisonWaterColorSafe = SAFE;
        kraken->poisonWaterColorDangerous = DANGEROUS;
        root = kraken->gameObject();
        // Spawning the player also initialises the level, so it comes before the kraken is added
        // to that level and initialised with it.
        player = SpawnLevelPlayer(40);
        planet.level->AddLevelElement(kraken);
        kraken->Initialize(planet.level);
    }

    KrakenLeg* Leg(int i) const { return kraken->krakenLegs[static_cast<std::size_t>(i)].Get(); }
    // The test controller has one Idle state and no clips, so nothing else here reports the end of
    // a slam. Until this is called the legs stay in their attack.
    void FinishAllAttacks() {
        for (int i = 0; i < LEGS; ++i) Leg(i)->EventHandler()->CallCustomEvent("FinishAttack");
    }
    // Reads the override set on the renderer's first material slot, not the colour of the material
    // itself.
    Color TileColor(int k) const {
        engine::MaterialPropertyBlock block;
        kraken->poisonTiles[static_cast<std::size_t>(k)]->SurfaceMeshRenderer()->GetPropertyBlock(block, 0);
        return block.GetColor(ShaderHash::COLOR);
    }
    // The angle is unsigned and at most 180 degrees, so it equals the summed turns only up to
    // there: 45 and 90 read back as they are, but 225 would read as 135.
    float PivotTurn() const {
        return engine::Quaternion::Angle(root->transform()->Rotation(), kraken->krakenLegPivot->Rotation());
    }

    const KrakenData& data = krakenData;
    engine::GameObject* root = nullptr;
    Kraken* kraken = nullptr;
    Player* player = nullptr;
};

TEST_F(KrakenTest, ALiveKrakenPoisonsItsSeaAndWatchesThePlayerBeforeItIsActivated) {
    for (const auto& tile : kraken->poisonTiles) {
        EXPECT_EQ(tile->BiomeType(), BiomeType::PoisonWater);
        EXPECT_EQ(tile->SurfaceMeshCollider()->gameObject()->Layer(), pawntest::POISON);
    }
    EXPECT_EQ(TileColor(0), DANGEROUS);
    EXPECT_TRUE(kraken->poisonEffect->IsPlaying());
    EXPECT_FALSE(kraken->headCollider->Enabled());
    EXPECT_FALSE(Leg(0)->baseCollider->Enabled());
    EXPECT_FALSE(Leg(0)->attackableColliders[0]->Enabled());
    EXPECT_FALSE(Leg(0)->interactionDetectors[0].colliders[0]->Enabled());
    EXPECT_EQ(Leg(0)->HealthCurrent(), 100.0f);

    // Degrees between where the head points and where the player is, worked out afresh at each
    // call.
    const auto facing = [&] {
        const engine::Transform* head = kraken->krakenHead.Get();
        return Vector3::Angle(head->Forward(), player->transform()->Position() - head->Position());
    };
    const float before = facing();
    // The argument is a moment on the game clock, not a duration, which is why later calls add the
    // current time.
    RunUntil(5);
    EXPECT_LT(facing(), before);
    EXPECT_LT(facing(), 5.0f);
    EXPECT_FALSE(kraken->Activated());
    EXPECT_EQ(PivotTurn(), 0.0f);
}

TEST_F(KrakenTest, OnceActivatedItTurnsWarnsAndSlamsBackToBack) {
    int activations = 0;
    auto listener = kraken->onActivate.Subscribe([&] { ++activations; });
    kraken->Activate();
    // The repeated call must change nothing: the event is still counted once.
    kraken->Activate();
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(kraken->headCollider->Enabled());
    EXPECT_TRUE(kraken->headAnimator->GetBool(AnimHash::ACTIVE));
    EXPECT_TRUE(Leg(2)->baseCollider->Enabled());
    EXPECT_TRUE(Leg(2)->Animator()->GetBool(AnimHash::ACTIVE));

    const float start = engine::Time::Time();
    RunUntil(start + data.activationDelay - 0.1f);
    EXPECT_EQ(PivotTurn(), 0.0f);
    // The turn: 180 / 4 degrees, eased over half a second; then every leg's nearest tile is warned.
    RunUntil(start + data.activationDelay + data.legRotationDuration + 0.1f);
    EXPECT_NEAR(PivotTurn(), 45.0f, 0.5f);
    for (int i = 0; i < LEGS; ++i) {
        // Looked up after the turn, from where the leg's detector is now, because the pivot has
        // carried the legs to other tiles.
        const Kraken::TargetTile* nearest = kraken->GetClosestTargetTiles(Leg(i)->TileDetector()->Position(), 1)[0];
        EXPECT_TRUE(nearest->telegraphingEffect.effect->GetComponent<engine::ParticleSystem>()->IsPlaying()) << i;
    }
    EXPECT_FALSE(Leg(0)->Attacking());
    RunUntil(engine::Time::Time() + data.straightAttackStartDelay + 0.05f);
    // Reading a trigger also clears it, so a later check of the same trigger sees only a new
    // attack.
    EXPECT_TRUE(Trigger(kraken->headAnimator.Get(), AnimHash::ATTACK));
    for (int i = 0; i < LEGS; ++i) {
        EXPECT_TRUE(Leg(i)->Attacking());
        EXPECT_EQ(Leg(i)->Animator()->GetInteger(AnimHash::ACTION_TYPE), 1);
        EXPECT_TRUE(Trigger(Leg(i)->Animator(), AnimHash::ATTACK));
    }
    // A leg that never finishes holds the cycle.
    RunUntil(engine::Time::Time() + 3);
    EXPECT_NEAR(PivotTurn(), 45.0f, 0.5f);
    FinishAllAttacks();
    // The wait covers the pause after the slam and the next turn. The activation delay is not
    // added, as it applies once, before the first turn.
    RunUntil(engine::Time::Time() + data.straightAttackEndDelay + data.legRotationDuration + 0.1f);
    EXPECT_NEAR(PivotTurn(), 90.0f, 0.5f);  // the turns accumulate
}

TEST_F(KrakenTest, HitsWearALegDownAndTheLastCutKillsTheKraken) {
    int deaths = 0;
    auto listener = kraken->onDeath.Subscribe([&] { ++deaths; });
    kraken->Activate();
    KrakenLeg& leg = *Leg(0);
    leg.Damage(30, AttackType::Melee, player);
    EXPECT_EQ(leg.HealthCurrent(), 70.0f);
    EXPECT_TRUE(Trigger(kraken->headAnimator.Get(), AnimHash::HIT));
    EXPECT_EQ(sounds["KrakenTakeDamage"], 1);
    // The bar eases towards the new value: after one step it shows something between 100 and 70,
    // and after the 40 further steps it has settled at 70 / 100 = 0.7.
    Step();
    EXPECT_TRUE(leg.ui->HealthBarEnabled());
    EXPECT_TRUE(leg.ui->animator->GetBool(AnimHash::VISIBLE));
    EXPECT_LT(leg.ui->ShownHealth(), 100.0f);
    EXPECT_GT(leg.ui->ShownHealth(), 70.0f);
    Step(40);
    EXPECT_NEAR(leg.ui->healthBarFill->FillAmount(), 0.7f, 1e-3f);

    // Nothing for no damage, or from someone other than the player no haptic or sound.
    leg.Damage(0, AttackType::Melee, player);
    EXPECT_FALSE(Trigger(kraken->headAnimator.Get(), AnimHash::HIT));
    // More than the 70 left, so health must stop at 0 and not go negative. The head still reacts,
    // but the sound count stays at 1 because no player dealt the hit.
    leg.Damage(500, AttackType::None, nullptr);
    EXPECT_TRUE(Trigger(kraken->headAnimator.Get(), AnimHash::HIT));
    EXPECT_EQ(leg.HealthCurrent(), 0.0f);
    EXPECT_FALSE(leg.Alive());
    EXPECT_EQ(sounds["KrakenTakeDamage"], 1);
    EXPECT_FALSE(leg.krakenLegFull->ActiveSelf());
    EXPECT_TRUE(leg.krakenLegCut->ActiveSelf());
    EXPECT_FALSE(leg.ui->HealthBarEnabled());
    EXPECT_EQ(leg.ui->ShownHealth(), 0.0f);
    // The tip now hangs beside the kraken, no longer under the leg it was cut from.
    EXPECT_EQ(leg.legTipGib->transform()->Parent(), root->transform()->Parent());
    leg.Damage(10, AttackType::Melee, player);  // a cut leg takes nothing
    EXPECT_FALSE(Trigger(kraken->headAnimator.Get(), AnimHash::HIT));
    EXPECT_TRUE(kraken->Alive());

    // A cut leg is warned but does not slam.
    RunUntil(engine::Time::Time() + data.activationDelay + 1.2f);
    EXPECT_FALSE(leg.Attacking());
    EXPECT_TRUE(Leg(1)->Attacking());

    // Clears the attack trigger left by the cycle. Without this the last check of the test would
    // see the old slam and take it for one after death.
    Trigger(kraken->headAnimator.Get(), AnimHash::ATTACK);
    // Leg 0 is already cut, so these three hits of 100 each empty one full leg, and the third
    // leaves none alive.
    for (int i = 1; i < LEGS; ++i) Leg(i)->Damage(100, AttackType::Melee, player);
    EXPECT_FALSE(kraken->Alive());
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(Trigger(kraken->headAnimator.Get(), AnimHash::DEATH));
    for (int i = 0; i < LEGS; ++i) EXPECT_TRUE(Trigger(Leg(i)->Animator(), AnimHash::DEATH)) << i;
    EXPECT_EQ(sounds["KrakenScream"], 1);
    EXPECT_FALSE(kraken->headCollider->Enabled());
    for (const auto& tile : kraken->poisonTiles) EXPECT_EQ(tile->BiomeType(), BiomeType::TropicalWater);
    EXPECT_FALSE(kraken->poisonEffect->IsEmitting());
    // The colour fades to the safe one over 0.2 s.
    Step(3);
    // Three steps fall inside the fade and eight lie past it, so the colour is checked once on the
    // way and once at the end.
    EXPECT_NE(TileColor(1), SAFE);
    Step(5);
    EXPECT_EQ(TileColor(1), SAFE);
    EXPECT_EQ(TileColor(3), SAFE);
    // No more attacks.
    RunUntil(engine::Time::Time() + 5);
    EXPECT_FALSE(Trigger(kraken->headAnimator.Get(), AnimHash::ATTACK));
}

TEST_F(KrakenTest, ASlamHurtsEachColliderOnceSparesItsGangAndPushesOnlyPushablePawns) {
    KrakenLeg& leg = *Leg(1);
    Player* target = MakePlayer(Record("Target", Gang::Player, PawnType::Player, 1000), TileDirection(50));
    Step(4);
    engine::Collider* body = target->GetCollider();
    const float full = target->Health()->HealthCurrent();
    leg.OnHitVolumeEntered(body);
    // The same collider entering again is ignored until the detected ones are reset: the three
    // entries take 12, then nothing, then 12, which makes 24 in all.
    leg.OnHitVolumeEntered(body);
    EXPECT_EQ(target->Health()->HealthCurrent(), full - 12);
    leg.EventHandler()->CallCustomEvent("ResetDetectedColliders");
    leg.OnHitVolumeEntered(body);
    EXPECT_EQ(target->Health()->HealthCurrent(), full - 24);
    Step(8);

    PawnData& steady = Record("Steady", Gang::Troll, PawnType::Player, 1000);
    // A multiplier of zero removes the push but not the damage, so this pawn still loses 12.
    steady.knockbackMultiplier = 0;
    Player* unmoved = MakePlayer(steady, TileDirection(60));
    Step(4);
    leg.OnHitVolumeEntered(unmoved->GetCollider());
    EXPECT_EQ(unmoved->Health()->HealthCurrent(), 1000 - 12);
    // The push shows in the next steps' velocity.
    leg.ResetDetectedColliders();
    leg.OnHitVolumeEntered(body);
    engine::Physics::SyncTransforms();
    Step();
    EXPECT_GT(target->GetRigidbody()->Velocity().Magnitude(), 1.0f);
    EXPECT_LT(unmoved->GetRigidbody()->Velocity().Magnitude(), 0.5f);

    // Shares the gang that MakeKraken gives the kraken's data, which is what spares it; it is
    // otherwise a pawn like the ones hit above.
    Player* kin = MakePlayer(Record("Kin", Gang::Kraken, PawnType::Player, 1000), TileDirection(80));
    leg.OnHitVolumeEntered(kin->GetCollider());
    EXPECT_EQ(kin->Health()->HealthCurrent(), 1000.0f);

    // The slam's effect event plays the ground impact.
    leg.EventHandler()->CallCustomEvent("AttackEffect");
    leg.EventHandler()->CallCustomEvent("SlamAttack");
    EXPECT_EQ(sounds["GroundImpact"], 1);
    EXPECT_EQ(sounds["Slam"], 1);
}

}  // namespace
}  // namespace setpiece
