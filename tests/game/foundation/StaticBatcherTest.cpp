/*
 * Tests when a static batcher combines the renderers below it and which hierarchy it takes. The
 * tests build an inactive holder with a batcher and a drawable child, wake it, and then ask the
 * renderers whether they belong to a static batch. Since the batcher acts on waking, its mode and
 * root have to be set while the holder is still inactive.
 */
#include "foundation/StaticBatcher.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using engine::GameObject;
using engine::MeshRenderer;
using Batch = StaticBatcher::BatchOnType;

namespace {

class StaticBatcherTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::Shutdown(); }
    void TearDown() override { engine::Application::Shutdown(); }

    // A drawable object with a mesh under `parent`.
    MeshRenderer* Drawable(const char* name, engine::Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
        return go->AddComponent<MeshRenderer>();
    }

    // An inactive holder with a batcher (set up before it first wakes) and one drawable child.
    struct Rig {
        GameObject* holder;
        StaticBatcher* batcher;
        MeshRenderer* child;
    };
    // The holder is switched off before the batcher is added; otherwise the component would wake
    // with its default settings. The child is also in place before waking, so the modes that
    // combine at activation find something to combine. A null root stands for the holder's own
    // hierarchy.
    Rig Make(Batch batchOn, GameObject* root = nullptr) {
        Rig rig;
        rig.holder = GameObject::Create("Holder");
        rig.holder->SetActive(false);
        rig.batcher = rig.holder->AddComponent<StaticBatcher>();
        rig.batcher->batchOn = batchOn;
        rig.batcher->batchRoot = root;
        rig.child = Drawable("Child", rig.holder->transform());
        return rig;
    }

    // One triangle shared by the drawables of a test. The fixture owns it and hands out raw
    // pointers, and it is freed after TearDown has shut the engine down.
    std::unique_ptr<engine::Mesh> mesh = [] {
        auto m = std::make_unique<engine::Mesh>("tri");
        m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        m->SetTriangles({0, 1, 2});
        return m;
    }();
};

TEST_F(StaticBatcherTest, EachModeCombinesAtItsMoment) {
    struct Case {
        Batch batchOn;
        bool atActivation;  // combined as soon as the object wakes
        bool beforeFirstFrame;
    };
    // Awake and OnEnable combine inside SetActive, Start waits until the first frame is run, and
    // Manual does nothing until Batch is called.
    const Case cases[] = {
        {Batch::Awake, true, true},
        {Batch::Start, false, true},
        {Batch::OnEnable, true, true},
        {Batch::Manual, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.batchOn));
        Rig rig = Make(test.batchOn);
        rig.holder->SetActive(true);
        EXPECT_EQ(rig.child->IsPartOfStaticBatch(), test.atActivation);
        engine::Application::RunHeadless(1, 0.02f);
        EXPECT_EQ(rig.child->IsPartOfStaticBatch(), test.beforeFirstFrame);
        // For three of the modes this is a second call on a hierarchy that is already combined,
        // and the child must still be part of a batch afterwards.
        rig.batcher->Batch();
        EXPECT_TRUE(rig.child->IsPartOfStaticBatch());
    }
}

TEST_F(StaticBatcherTest, OnEnableCombinesEveryTimeItIsEnabled) {
    Rig rig = Make(Batch::OnEnable);
    rig.holder->SetActive(true);
    // Added after the first combine, so it stays outside the batch until the batcher is disabled
    // and enabled again.
    MeshRenderer* later = Drawable("Later", rig.holder->transform());
    EXPECT_FALSE(later->IsPartOfStaticBatch());
    rig.batcher->SetEnabled(false);
    rig.batcher->SetEnabled(true);
    EXPECT_TRUE(later->IsPartOfStaticBatch());
}

TEST_F(StaticBatcherTest, CombinesUnderTheBatchRootWhenSetElseItsOwnObject) {
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    MeshRenderer* other = Drawable("Other", elsewhere->transform());
    Rig rooted = Make(Batch::Manual, elsewhere);
    rooted.holder->SetActive(true);
    rooted.batcher->Batch();
    EXPECT_TRUE(other->IsPartOfStaticBatch());
    // A root that is set replaces the holder's hierarchy and is not added to it, so the batcher's
    // own child is left alone.
    EXPECT_FALSE(rooted.child->IsPartOfStaticBatch());

    Rig own = Make(Batch::Manual, elsewhere);
    own.holder->SetActive(true);
    // The root is destroyed after it was assigned, so the batcher holds a reference to a dead
    // object when Batch runs and has to fall back to the holder.
    engine::Object::DestroyImmediate(elsewhere);  // the root is gone: its own hierarchy
    own.batcher->Batch();
    EXPECT_TRUE(own.child->IsPartOfStaticBatch());
}

}  // namespace
