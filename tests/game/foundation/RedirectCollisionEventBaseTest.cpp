/*
 * Checks the three collision forwarders in one headless run: a ball rests on a box for five steps,
 * is lifted out of contact, and runs for three more. The listeners share one log, which shows the
 * order of the events, and a second list that keeps the collider reported with them. The
 * forwarders are attached before the first step so that they are there when contact begins.
 */
#include "foundation/RedirectOnCollisionEnter.h"
#include "foundation/RedirectOnCollisionExit.h"
#include "foundation/RedirectOnCollisionStay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

TEST(RedirectCollisionEventBase, ForwardersPassOnCollisionsStartingGoingOnAndEnding) {
    engine::Application::Shutdown();
    GameObject* ground = GameObject::Create("Ground");
    auto* groundBox = ground->AddComponent<engine::BoxCollider>();
    groundBox->SetSize({10, 1, 10});

    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0.75f, 0});  // resting on the ground's top face
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(true);

    std::vector<std::string> log;
    std::vector<engine::Collider*> others;
    auto listen = [&](RedirectCollisionEventBase* forwarder, std::string what) {
        // The label is captured by value because the parameter ends when listen returns, while the
        // two lists belong to the test and outlive the run.
        forwarder->Event().AddListener([&log, &others, what](const engine::Collision& collision) {
            log.push_back(what);
            others.push_back(collision.collider);
        });
    };
    listen(ball->AddComponent<RedirectOnCollisionEnter>(), "enter");
    listen(ball->AddComponent<RedirectOnCollisionStay>(), "stay");
    listen(ball->AddComponent<RedirectOnCollisionExit>(), "exit");

    engine::Application::RunHeadless(5, 0.02f);
    // At height 20 the ball is clear of the ground, and with its velocity zeroed three steps of
    // 0.02 under gravity cannot bring it back, so one exit is expected and no second enter.
    body->SetPosition({0, 20, 0});
    body->SetVelocity({0, 0, 0});
    engine::Application::RunHeadless(3, 0.02f);

    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "enter");
    EXPECT_EQ(log.back(), "exit");
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "exit"), 1);
    EXPECT_GE(std::count(log.begin(), log.end(), "stay"), 3);
    for (engine::Collider* other : others) EXPECT_EQ(other, groundBox);
    engine::Application::Shutdown();
}

}  // namespace
