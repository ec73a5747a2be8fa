// A sphere meets a box with a trigger among them through the closest point of the box: the
// geometry itself, and triggers entered, held and left through the real world.
#include "PhysicsFixture.h"

#include "engine/physics/SphereBoxTriggerAlgorithm.h"

namespace physicstest {
namespace {

using engine::detail::DVec3;

TEST(SphereInBoxContact, SeparationNormalAndPointOnTheBox) {
    struct Case {
        const char* name;
        DVec3 centre;
        double radius;
        double separation;
        DVec3 normal, point;  // from the box toward the sphere; on the box's surface
    };
    const DVec3 half{1, 2, 3};
    const Case cases[] = {
        {"beside a face", {3, 0.5, 0}, 0.5, 1.5, {1, 0, 0}, {1, 0.5, 0}},
        {"beyond a corner", {4, 6, 3}, 1, 4, {0.6, 0.8, 0}, {1, 2, 3}},
        {"inside, near the top", {0.2, 1.5, -1}, 0.25, -0.75, {0, 1, 0}, {0.2, 2, -1}},
        {"inside, near the back", {0, 0, -2.9}, 0.5, -0.6, {0, 0, -1}, {0, 0, -3}},
        {"at the centre: out by the nearest face", {0, 0, 0}, 0.5, -1.5, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto k = engine::detail::SphereInBoxContact(c.centre, c.radius, half);
        EXPECT_NEAR(k.separation, c.separation, 1e-9);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(k.normal[i], c.normal[i], 1e-9) << i;
            EXPECT_NEAR(k.point[i], c.point[i], 1e-9) << i;
        }
    }
}

// A pile's box trigger with pieces lying in it (and a sphere trigger round a box body): entered
// once, held while inside, left once, with the box made first or second.
TEST_F(PhysicsTest, SpheresAndBoxesWithATriggerEnterStayAndExit) {
    struct Case {
        const char* name;
        bool boxFirst, boxIsTrigger;
    };
    const Case cases[] = {{"box trigger made first", true, true},
                          {"box trigger made second", false, true},
                          {"sphere trigger round a box body", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::Shutdown();
        Physics::SetGravity({0, 0, 0});
        log.clear();
        GameObject* box = nullptr;
        GameObject* piece = nullptr;
        const auto makeBox = [&] {
            box = Make("box", {0, 0, 0});
            AddBox(box, {2, 1, 2}, c.boxIsTrigger);
            if (!c.boxIsTrigger) AddBody(box, true);
            box->AddComponent<ContactLog>();
        };
        const auto makePiece = [&] {
            piece = Make("piece", {0.3f, 0.1f, -0.2f});
            AddSphere(piece, 0.2f, !c.boxIsTrigger);
            if (c.boxIsTrigger) AddBody(piece);
        };
        if (c.boxFirst) makeBox(), makePiece();
        else makePiece(), makeBox();
        const auto moveTo = [&](Vector3 at) {
            if (auto* body = piece->GetComponent<Rigidbody>()) body->SetPosition(at);
            else piece->transform()->SetPosition(at);
        };
        Step(3);
        EXPECT_EQ(log, (std::vector<std::string>{"box.TriggerEnter(piece)", "box.TriggerStay(piece)",
                                                 "box.TriggerStay(piece)"}));
        // Touching the outside of a face still counts; clear of it, the piece has left.
        moveTo({0, 0.69f, 0});
        log.clear();
        Step();
        EXPECT_EQ(log, (std::vector<std::string>{"box.TriggerStay(piece)"}));
        moveTo({1.5f, 0, 0});
        log.clear();
        Step(2);
        EXPECT_EQ(log, (std::vector<std::string>{"box.TriggerExit(piece)"}));
    }
}

}  // namespace
}  // namespace physicstest
