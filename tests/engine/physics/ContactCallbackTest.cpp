/*
 * Exercises trigger and collision callbacks by stepping physics and comparing the recorded text
 * log. An entry reads receiver.Event(other), so one contact normally shows up once for each side.
 * The log is shared by all the ContactLog components in a test, which lets the tests check
 * delivery order as well as counts, and it is cleared between phases to isolate the events under
 * study. Tests that loop over cases shut the application down after each pass so that no object
 * overlaps the next scene.
 */
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// A static trigger zone and a kinematic probe with a small trigger inside it.
struct ZoneAndProbe {
    GameObject* zone;
    GameObject* probe;
    SphereCollider* probeCollider;
    Rigidbody* probeBody;
};

// The zone has radius 3 and the probe reaches from x = 0.5 to 1.5, so they overlap from the start.
// The zone is created first, which decides who is told first. The trailing true makes a sphere a
// trigger and a body kinematic.
ZoneAndProbe MakeZoneAndProbe(bool probeEnabled) {
    ZoneAndProbe s;
    s.zone = PhysicsTest::Make("zone", {0, 0, 0});
    PhysicsTest::AddSphere(s.zone, 3, true);
    s.zone->AddComponent<ContactLog>();
    s.probe = PhysicsTest::Make("probe", {1, 0, 0});
    s.probeCollider = PhysicsTest::AddSphere(s.probe, 0.5f, true);
    // Switching the collider off before the first Step lets a test begin with an overlap that
    // physics has not reported yet.
    s.probeCollider->SetEnabled(probeEnabled);
    s.probeBody = PhysicsTest::AddBody(s.probe, true);
    s.probe->AddComponent<ContactLog>();
    return s;
}

TEST_F(PhysicsTest, TriggerEnabledInsideAnotherFiresEnterOnceThenStays) {
    ZoneAndProbe s = MakeZoneAndProbe(false);
    Step(3);
    EXPECT_TRUE(log.empty());
    s.probeCollider->SetEnabled(true);
    Step();
    // Both get Enter; the collider made first (the zone) first.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(probe)", "probe.TriggerEnter(zone)"}));
    log.clear();
    Step(3);
    EXPECT_EQ(Count(log, "zone.TriggerEnter(probe)"), 0);
    // Stay comes once per step, so 3 steps give 3 entries for each side and no further Enter.
    EXPECT_EQ(Count(log, "zone.TriggerStay(probe)"), 3);
    EXPECT_EQ(Count(log, "probe.TriggerStay(zone)"), 3);
}

TEST_F(PhysicsTest, LeavingATriggerSendsExitOnce) {
    ZoneAndProbe s = MakeZoneAndProbe(true);
    Step(2);
    log.clear();
    // At x = 10 the probe is far outside the zone. The log must hold one Exit per side and nothing
    // from the two later steps.
    s.probeBody->SetPosition({10, 0, 0});
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerExit(probe)", "probe.TriggerExit(zone)"}));
}

// The rule: switching a collider off inside a trigger sends no Exit; switching it on again
// inside starts over with Enter.
TEST_F(PhysicsTest, DisablingOrDeactivatingInsideATriggerSendsNoExit) {
    enum class How { DisableCollider, DeactivateObject, DisableZone };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::DisableZone}) {
        ZoneAndProbe s = MakeZoneAndProbe(true);
        Step(2);
        log.clear();
        auto* zoneCollider = s.zone->GetComponent<Collider>();
        // Switches just the one participant picked by how, so the same sequence runs for the
        // probe's collider, the probe's object and the zone's collider.
        auto set = [&](bool on) {
            if (how == How::DisableCollider) s.probeCollider->SetEnabled(on);
            if (how == How::DeactivateObject) s.probe->SetActive(on);
            if (how == How::DisableZone) zoneCollider->SetEnabled(on);
        };
        set(false);
        Step(3);
        // The log stays empty for three steps: no Exit, and no Stay from the pair that was
        // switched off.
        EXPECT_TRUE(log.empty()) << static_cast<int>(how);
        set(true);
        Step();
        EXPECT_EQ(Count(log, "zone.TriggerEnter(probe)"), 1) << static_cast<int>(how);
        EXPECT_EQ(Count(log, "zone.TriggerExit(probe)"), 0) << static_cast<int>(how);
        Application::Shutdown();
        log.clear();
    }
}

TEST_F(PhysicsTest, DestroyingInsideATriggerSendsNoExit) {
    ZoneAndProbe s = MakeZoneAndProbe(true);
    Step(2);
    log.clear();
    Object::Destroy(s.probe);  // at the end of the frame, after this frame's Stay
    Step(3);
    // Exactly one Stay per side: the first of the three steps still sees the probe, and the later
    // two do not.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerStay(probe)", "probe.TriggerStay(zone)"}));
}

TEST_F(PhysicsTest, CallbacksGoToTheColliderObjectAndTheRigidbodyObject) {
    AddBox(Make("zone", {0, 0, 0}), {4, 4, 4}, true)->gameObject()->AddComponent<ContactLog>();
    GameObject* body = Make("body", {10, 0, 0});
    AddBody(body, true);
    // The body has no collider of its own; it hears about contacts through its child's collider.
    body->AddComponent<ContactLog>()->SetEnabled(false);  // disabled behaviours are told too
    GameObject* hand = Make("hand", {10, 0, 0}, body->transform());
    AddSphere(hand, 0.5f, true);
    hand->AddComponent<ContactLog>();
    // The first step runs with the hand still far away, so the Enter below comes from the move and
    // not from the initial placement.
    Step();
    body->transform()->SetPosition({1, 0, 0});
    Step();
    // The zone is told once and is given the hand, the object that owns the collider, not the
    // body. On the other side the collider's object comes before the rigidbody's object.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(hand)", "hand.TriggerEnter(zone)",
                                             "body.TriggerEnter(zone)"}));
    EXPECT_EQ(hand->GetComponent<Collider>()->AttachedRigidbody(), body->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, PairsNeedARigidbodyAndSolidPairsADynamicOne) {
    struct Case {
        const char* name;
        bool moverTrigger;
        int moverBody;  // 0 none, 1 kinematic, 2 dynamic
        bool fires;
    };
    // The target is a solid box without a rigidbody, and the mover overlaps it from the start. A
    // trigger pair needs a rigidbody of either kind, here a kinematic one, while a solid pair
    // stays silent until the mover is dynamic.
    for (const Case& c : {Case{"static trigger", true, 0, false}, Case{"kinematic trigger", true, 1, true},
                          Case{"static solid", false, 0, false}, Case{"kinematic solid", false, 1, false},
                          Case{"dynamic solid", false, 2, true}}) {
        GameObject* target = Make("target", {0, 0, 0});
        AddBox(target, {2, 2, 2});
        target->AddComponent<ContactLog>();
        GameObject* mover = Make("mover", {0.5f, 0, 0});
        AddSphere(mover, 1, c.moverTrigger);
        if (c.moverBody) AddBody(mover, c.moverBody == 1);
        Step(2);
        EXPECT_EQ(!log.empty(), c.fires) << c.name;
        Application::Shutdown();
        log.clear();
    }
}

TEST_F(PhysicsTest, CollisionEnterStayExitWithContacts) {
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    AddBox(floor, {20, 1, 20});
    auto* floorLog = floor->AddComponent<ContactLog>();
    // The floor's top is at y = 0 and the ball's lowest point at 0.1, a gap that closes in 0.02 s
    // at speed 5, so contact falls within the first few steps.
    GameObject* ball = Make("ball", {0, 0.6f, 0});
    AddSphere(ball, 0.5f);
    auto* rb = AddBody(ball);
    rb->SetVelocity({0, -5, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    Step(3);
    // This asserts first because the code below reads collisions.front(), which needs at least one
    // record.
    ASSERT_GE(Count(log, "ball.CollisionEnter(floor)"), 1);
    EXPECT_EQ(Count(log, "ball.CollisionEnter(floor)"), 1);
    EXPECT_EQ(Count(log, "floor.CollisionEnter(ball)"), 1);
    EXPECT_GE(Count(log, "ball.CollisionStay(floor)"), 1);

    // The first record is the Enter. The reference is last used before the next Step, which adds
    // more records to the same container.
    const Collision& enter = ballLog->collisions.front();
    ASSERT_GT(enter.ContactCount(), 0);
    // Contacts are seen from the receiver: thisCollider belongs to the ball in the ball's record,
    // and the floor's record has the normal reversed.
    EXPECT_EQ(enter.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(enter.GetContact(0).otherCollider, floor->GetComponent<Collider>());
    EXPECT_NEAR(enter.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor toward the ball
    EXPECT_NEAR(enter.GetContact(0).point.y, 0.0f, 0.05f);
    // 0 - (-5) gives about +5; the bound of 4 leaves room for what gravity and the solver do to
    // the speed.
    EXPECT_GT(enter.relativeVelocity.y, 4.0f);  // the floor's velocity minus the ball's
    EXPECT_EQ(enter.rigidbody(), nullptr);      // the floor is static
    EXPECT_NEAR(floorLog->collisions.front().GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorLog->collisions.front().rigidbody(), rb);
    EXPECT_THROW(enter.GetContact(enter.ContactCount()), std::out_of_range);

    log.clear();
    rb->SetPosition({0, 5, 0});
    Step(2);
    EXPECT_EQ(Count(log, "ball.CollisionExit(floor)"), 1);
    EXPECT_EQ(Count(log, "floor.CollisionExit(ball)"), 1);
    // An Exit record has no contact points, so a handler must check the count before calling
    // GetContact.
    EXPECT_EQ(ballLog->collisions.back().ContactCount(), 0);
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDisableDuringTheDispatch) {
    // Three probes inside one zone; the zone's first callback destroys one and disables another.
    class Spoiler : public Behaviour {
    public:
        GameObject* kill = nullptr;
        Collider* off = nullptr;
        void OnTriggerEnter(Collider*) override {
            if (kill) Object::DestroyImmediate(kill);
            if (off) off->SetEnabled(false);
            // Clearing both pointers makes the spoiling happen once; later callbacks would
            // otherwise use kill after its object has been destroyed.
            kill = nullptr;
            off = nullptr;
        }
    };
    GameObject* zone = Make("zone", {0, 0, 0});
    AddSphere(zone, 5, true);
    auto* spoiler = zone->AddComponent<Spoiler>();
    zone->AddComponent<ContactLog>();
    std::vector<GameObject*> probes;
    for (int i = 0; i < 3; ++i) {
        GameObject* p = Make("p" + std::to_string(i), {static_cast<float>(i), 0, 0});
        AddSphere(p, 0.5f);
        AddBody(p, true);
        p->AddComponent<ContactLog>();
        probes.push_back(p);
    }
    // The probes sit at x = 0, 1 and 2, all inside the zone of radius 5. p0 was made first, so its
    // Enter triggers the spoiling while the pairs with p1 and p2 are still waiting in the same
    // dispatch.
    spoiler->kill = probes[1];
    spoiler->off = probes[2]->GetComponent<Collider>();
    Step(2);
    EXPECT_EQ(Count(log, "zone.TriggerEnter(p0)"), 1);
    EXPECT_EQ(Count(log, "p0.TriggerEnter(zone)"), 1);
    // The waiting pairs must be checked again before delivery: p1 no longer exists and p2's
    // collider is off, so neither may reach the zone.
    EXPECT_EQ(Count(log, "zone.TriggerEnter(p1)"), 0);
    EXPECT_EQ(Count(log, "zone.TriggerEnter(p2)"), 0);
    // The second step finds just p0 still overlapping, which gives one Stay.
    EXPECT_EQ(Count(log, "zone.TriggerStay(p0)"), 1);
}

}  // namespace
}  // namespace physicstest
