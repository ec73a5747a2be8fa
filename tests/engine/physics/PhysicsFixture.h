#pragma once
// Shared fixture of the physics tests: a clean engine and default physics settings around each
// test, builders for common objects, and a behaviour that logs its contact callbacks.

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace physicstest {

using namespace engine;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Shutdown();
        ResetPhysics();
        log.clear();
    }
    void TearDown() override {
        Application::Shutdown();
        ResetPhysics();
    }

    static void ResetPhysics() {
        Physics::SetGravity({0, -9.81f, 0});
        Physics::SetQueriesHitTriggers(true);
        Physics::SetQueriesHitBackfaces(false);
        for (int a = 0; a < 32; ++a)
            for (int b = a; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
    }

public:
    // Frames of exactly one fixed step each (the default fixed step is 1/50 s).
    static void Step(int frames = 1) { Application::RunHeadless(frames, 0.02f); }

    static GameObject* Make(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        return go;
    }
    static SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    static BoxCollider* AddBox(GameObject* go, Vector3 size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    static Rigidbody* AddBody(GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    // A square of two triangles in the local xz plane, its front face up (+y).
    static std::shared_ptr<TriangleMesh> Quad(float half) {
        auto m = std::make_shared<TriangleMesh>();
        m->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
        m->triangles = {0, 1, 2, 0, 2, 3};
        return m;
    }
    static MeshCollider* AddQuad(GameObject* go, float half) {
        auto* c = go->AddComponent<MeshCollider>();
        c->SetSharedMesh(Quad(half));
        return c;
    }

    static inline std::vector<std::string> log;
};

// Logs "<own object>.<Callback>(<other object>)" into the fixture's log.
class ContactLog : public Behaviour {
public:
    std::vector<Collision> collisions;  // copies, with the contacts of each collision callback

    void OnTriggerEnter(Collider* other) override { Write("TriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Write("TriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Write("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", c.collider), collisions.push_back(c); }
    void OnCollisionStay(const Collision& c) override { Write("CollisionStay", c.collider), collisions.push_back(c); }
    void OnCollisionExit(const Collision& c) override { Write("CollisionExit", c.collider), collisions.push_back(c); }

private:
    void Write(const char* what, Collider* other) {
        PhysicsTest::log.push_back(gameObject()->name + "." + what + "(" + other->gameObject()->name + ")");
    }
};

inline int Count(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& e : v) n += e == s;
    return n;
}

}  // namespace physicstest
