/*
 * Tests per-axis drag on a rigid body by setting a known velocity, applying the drag once and
 * reading the velocity back.
 */
#include "foundation/RigidbodyExt.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(RigidbodyExt, DragPerAxisScalesEachVelocityComponentByTheFixedStep) {
    engine::Application::Shutdown();
    auto* body = engine::GameObject::Create("Body")->AddComponent<engine::Rigidbody>();
    // Starting from 10 with a step of 0.02, drag 25 leaves 10 * (1 - 0.5) = 5, drag 50 leaves
    // exactly 0, and drag 100 would give a factor of -1, which is held at 0.
    const struct {
        engine::Vector3 drag;
        engine::Vector3 velocity;
    } cases[] = {
        {{5, 0, -1}, {9, 10, 10}},       // 1 - 0.02 * 5; no drag; negative drag counts as 0
        {{100, 50, 25}, {0, 0, 5}},      // never below 0
    };
    for (const auto& c : cases) {
        // The call changes the body's velocity, so it is set again before each case.
        body->SetVelocity({10, 10, 10});
        RigidbodyExt::ApplyDragPerAxis(body, c.drag);
        const engine::Vector3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
    }
    EXPECT_THROW(RigidbodyExt::ApplyDragPerAxis(nullptr, {}), std::invalid_argument);
    engine::Application::Shutdown();
}

}  // namespace
