/*
 * Runs real physics steps to check that the three forwarders pass trigger events on to their
 * listeners. Each listener writes its event and the other object's name to one log, so a single
 * comparison covers the number of events and their order. The probe is moved between steps, and
 * the events appear only once the following steps run.
 */
#include "foundation/RedirectOnTriggerEnter.h"
#include "foundation/RedirectOnTriggerExit.h"
#include "foundation/RedirectOnTriggerStay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;

namespace {

// A static trigger zone carrying the three forwarders, and a kinematic probe moved in and out.
class RedirectColliderEventBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        GameObject* zone = GameObject::Create("Zone");
        zone->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        // The label is copied into the listener because it outlives this call. The captured
        // fixture stays valid, as TearDown shuts the engine down before the log is destroyed.
        auto listen = [this](RedirectColliderEventBase* forwarder, std::string what) {
            forwarder->Event().AddListener([this, what](engine::Collider* other) {
                log.push_back(what + "(" + other->gameObject()->name + ")");
            });
        };
        listen(zone->AddComponent<RedirectOnTriggerEnter>(), "enter");
        listen(zone->AddComponent<RedirectOnTriggerStay>(), "stay");
        listen(zone->AddComponent<RedirectOnTriggerExit>(), "exit");
        GameObject* probe = GameObject::Create("Probe");
        // Starts well outside the zone, so that the first steps log nothing.
        probe->transform()->SetPosition({10, 0, 0});
        probe->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        body = probe->AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by gravity or contacts, so it stays where the test puts
        // it.
        body->SetIsKinematic(true);
    }
    void TearDown() override { engine::Application::Shutdown(); }
    static void Step(int steps) { engine::Application::RunHeadless(steps, 0.02f); }  // one fixed step each

    engine::Rigidbody* body = nullptr;
    std::vector<std::string> log;
};

TEST_F(RedirectColliderEventBaseTest, ForwardersFireOncePerEntryAndExitAndEachStepBetween) {
    Step(2);
    EXPECT_TRUE(log.empty());
    // The second visit shows that a forwarder fires again after an exit, not just once in its
    // life.
    for (int visit = 0; visit < 2; ++visit) {
        log.clear();
        body->SetPosition({0.5f, 0, 0});
        // The first of the four steps gives the enter and the other three a stay each.
        Step(4);
        body->SetPosition({10, 0, 0});
        // The first step outside gives the exit; the two after it must add nothing.
        Step(3);
        const std::vector<std::string> expected = {"enter(Probe)", "stay(Probe)", "stay(Probe)", "stay(Probe)",
                                                   "exit(Probe)"};
        EXPECT_EQ(log, expected) << "visit " << visit;
    }
}

}  // namespace
