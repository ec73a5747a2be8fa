/*
 * Checks object lifetime, component lookup, hierarchy and scene ownership on a world that the base
 * fixture shuts down before and after each test. Raw pointers are used while an object lives, and
 * a Ref is taken beforehand wherever a test must ask whether the object is gone. Refused
 * operations are observed through a LogCapture, so the tests check both that the state stayed as
 * it was and that a message was written.
 */
#include "EngineFixture.h"

#include <cstdint>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <stdexcept>

using engine::Behaviour;
using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using engine::Transform;
using enginetest::EngineTest;
using enginetest::Recorder;

namespace {

// Deliberately unrelated to the engine's own classes, so lookups and Refs have to find a component
// through a plain interface.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Hits() const = 0;
};

class Target : public Behaviour, public IDamageable {
public:
    explicit Target(int h = 0) : hits(h) {}
    int Hits() const override { return hits; }
    int hits;
};

// Stands for a component type that no object in these tests has, so lookups and casts to it must
// come back null.
class Marker : public Behaviour {};

class ObjectTest : public EngineTest {};

TEST_F(ObjectTest, RefReadsNullOnceTheObjectIsDestroyed) {
    GameObject* go = GameObject::Create("A");
    auto* t = go->AddComponent<Target>(3);
    Ref<GameObject> object(go);
    Ref<Target> target(t);
    Ref<Component> asComponent = target;       // upcast
    Ref<IDamageable> asInterface(t);           // by interface
    Ref<Target> back = asComponent.As<Target>();
    // The component is a Target, so the cast to an unrelated type yields a null Ref instead of
    // failing.
    Ref<Marker> wrong = asComponent.As<Marker>();
    Ref<Target> copy = target;

    EXPECT_TRUE(object && target && asComponent && asInterface && back);
    EXPECT_FALSE(wrong);
    EXPECT_EQ(asInterface->Hits(), 3);
    EXPECT_TRUE(back == target);
    EXPECT_TRUE(target == t);

    // Destroying the object takes its components with it. From here on go and t dangle, so the
    // checks go through the Refs; comparing with null or calling Get() is still allowed.
    Object::DestroyImmediate(go);
    for (bool alive : {bool(object), bool(target), bool(asComponent), bool(asInterface), bool(copy)})
        EXPECT_FALSE(alive);
    EXPECT_TRUE(target == nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_FALSE(Ref<GameObject>());
}

TEST_F(ObjectTest, InstanceIdsAreUnique) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_NE(a->GetInstanceID(), a->transform()->GetInstanceID());
    // A component's name reads as the name of the object it sits on.
    EXPECT_EQ(a->transform()->name, "A");

    // Past 2^31 objects in a long session they go on rising (creation order stays their order).
    engine::detail::SkipInstanceIds(std::numeric_limits<std::int32_t>::max() - 1);
    GameObject* c = GameObject::Create("C");
    GameObject* d = GameObject::Create("D");
    EXPECT_GT(c->GetInstanceID(), b->GetInstanceID());
    // The object and its transform take separate ids, so by the time D is created the numbers have
    // passed the 32-bit limit. The ids must therefore be held in a wider type.
    EXPECT_GT(d->GetInstanceID(), std::numeric_limits<std::int32_t>::max());
    EXPECT_GT(d->GetInstanceID(), c->transform()->GetInstanceID());
}

TEST_F(ObjectTest, ComponentLookups) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* off = GameObject::Create("off", mid->transform());
    GameObject* leaf = GameObject::Create("leaf", off->transform());
    auto* rootTarget = root->AddComponent<Target>(1);
    auto* midTarget = mid->AddComponent<Target>(2);
    auto* offTarget = off->AddComponent<Target>(3);
    auto* leafTarget = leaf->AddComponent<Target>(4);
    auto* secondMid = mid->AddComponent<Target>(5);
    // The chain is root, mid, off, leaf. Switching off makes leaf inactive as well, although
    // leaf's own flag was not touched.
    off->SetActive(false);

    // With two Targets on mid, the single lookup returns the one added first.
    EXPECT_EQ(mid->GetComponent<IDamageable>(), midTarget);
    EXPECT_EQ(mid->GetComponent<Transform>(), mid->transform());
    EXPECT_EQ(mid->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponents<Target>(), (std::vector<Target*>{midTarget, secondMid}));

    EXPECT_EQ(leaf->GetComponentInParent<Target>(), midTarget);  // skips the inactive ones
    EXPECT_EQ(leaf->GetComponentInParent<Target>(true), leafTarget);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Target>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Target>(true), offTarget);
    // The active ones are root's Target and the two on mid; those on off and leaf are left out.
    EXPECT_EQ(root->GetComponentsInChildren<IDamageable>().size(), 3u);
    // The order is parent before child, and within one object the order in which the components
    // were added.
    EXPECT_EQ(root->GetComponentsInChildren<Target>(true),
              (std::vector<Target*>{rootTarget, midTarget, secondMid, offTarget, leafTarget}));
    EXPECT_EQ(leafTarget->GetComponentInParent<Target>(), midTarget);
}

TEST_F(ObjectTest, ComponentsAreMadeOnlyByAddComponent) {
    // Constructing a component directly throws, because it would have no object to belong to.
    EXPECT_THROW(Marker(), std::logic_error);
}

TEST_F(ObjectTest, LayerTagAndTransformDestroy) {
    GameObject* go = GameObject::Create("A");
    engine::LogCapture capture;
    go->SetLayer(31);
    go->SetLayer(32);
    go->SetLayer(-1);
    EXPECT_EQ(go->Layer(), 31);
    EXPECT_TRUE(go->CompareTag("Untagged"));
    go->tag = "Player";
    EXPECT_TRUE(go->transform()->CompareTag("Player"));

    Object::Destroy(go->transform());
    Object::DestroyImmediate(go->transform());
    // Runs a frame so that a deferred Destroy, had it been accepted, would have taken effect
    // before the check.
    Step();
    EXPECT_EQ(go->transform()->gameObject(), go);
    // One message for each refusal: layer 32, layer -1, Destroy and DestroyImmediate on the
    // transform. Layer 31 is the highest valid one and logs nothing.
    EXPECT_EQ(capture.Entries().size(), 4u);
}

TEST_F(ObjectTest, HierarchyOrderSiblingIndexAndCycles) {
    GameObject* p = GameObject::Create("P");
    Transform* pt = p->transform();
    std::vector<Transform*> kids;
    for (const char* n : {"a", "b", "c"}) kids.push_back(GameObject::Create(n, pt)->transform());
    ASSERT_EQ(pt->ChildCount(), 3);
    EXPECT_EQ(pt->GetChild(1), kids[1]);
    EXPECT_THROW(pt->GetChild(3), std::out_of_range);

    kids[2]->SetAsFirstSibling();
    // The order a b c became c a b with the line above; index 99 is clamped to the last place,
    // giving c b a.
    kids[0]->SetSiblingIndex(99);
    EXPECT_EQ(pt->GetChild(0), kids[2]);
    EXPECT_EQ(pt->GetChild(1), kids[1]);
    EXPECT_EQ(pt->GetChild(2), kids[0]);
    EXPECT_EQ(kids[0]->GetSiblingIndex(), 2);
    EXPECT_EQ(kids[0]->Root(), pt);
    EXPECT_TRUE(kids[0]->IsChildOf(pt));

    engine::LogCapture capture;
    // Both calls would close a loop, first through a child and then directly, so the parent stays
    // null and each call logs once.
    pt->SetParent(kids[0]);
    pt->SetParent(pt);
    EXPECT_EQ(pt->Parent(), nullptr);
    EXPECT_EQ(capture.Entries().size(), 2u);

    kids[1]->SetParent(nullptr);
    EXPECT_EQ(pt->ChildCount(), 2);
    EXPECT_EQ(kids[1]->GetSiblingIndex(), 1);  // second root of the scene
    EXPECT_EQ(p->scene()->RootCount(), 2);
}

TEST_F(ObjectTest, ScenesOwnTheirObjectsAndKeptObjectsSurviveUnload) {
    Scene* first = SceneManager::GetActiveScene();
    GameObject* plain = GameObject::Create("plain");
    GameObject* kept = GameObject::Create("kept");
    GameObject* keptChild = GameObject::Create("keptChild", kept->transform());
    plain->AddComponent<Recorder>();
    Object::DontDestroyOnLoad(kept);
    {
        engine::LogCapture capture;
        Object::DontDestroyOnLoad(keptChild);  // not a root: refused
        EXPECT_TRUE(capture.Contains("root", engine::LogType::Warning));
    }
    EXPECT_EQ(kept->scene(), SceneManager::KeptScene());
    // The child was not moved by its own call, which was refused, but along with its root.
    EXPECT_EQ(keptChild->scene(), SceneManager::KeptScene());

    Scene* second = SceneManager::CreateScene("Second");
    // Scene names are unique among loaded scenes, so a second one of the same name gives null.
    EXPECT_EQ(SceneManager::CreateScene("Second"), nullptr);
    ASSERT_TRUE(SceneManager::SetActiveScene(second));
    GameObject* inSecond = GameObject::Create("inSecond");
    EXPECT_EQ(inSecond->scene(), second);
    GameObject* moved = GameObject::Create("moved", plain->transform());
    EXPECT_EQ(moved->scene(), first);  // a child is in its parent's scene

    Ref<GameObject> plainRef(plain), keptRef(kept), movedRef(moved), secondRef(inSecond);
    // Drops what the Recorder has written so far, leaving just the callbacks of the unload.
    log.clear();
    SceneManager::UnloadScene(first);
    EXPECT_EQ(log, (std::vector<std::string>{"plain.OnDisable", "plain.OnDestroy"}));
    EXPECT_FALSE(plainRef || movedRef);
    EXPECT_TRUE(keptRef && secondRef);
    // The scene of kept objects is not counted, so only the second scene remains.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), second);

    SceneManager::UnloadScene(second);
    // There is always an active scene to create objects in: after the last one is unloaded, a
    // scene named Untitled takes its place.
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Untitled");
    EXPECT_TRUE(keptRef);
}

TEST_F(ObjectTest, SceneIsNotUnloadedFromUnderADyingObject) {
    Scene* scene = SceneManager::GetActiveScene();
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    // The callback runs while child is being destroyed, when unloading the scene would destroy
    // root and child underneath the running call.
    child->AddComponent<Recorder>()->onDestroy = [scene] { SceneManager::UnloadScene(scene); };
    Ref<GameObject> r(root);
    engine::LogCapture capture;
    Object::DestroyImmediate(child);
    EXPECT_TRUE(capture.Contains("cannot be unloaded", engine::LogType::Error));
    EXPECT_TRUE(r);
    // The refusal lasts only as long as the destruction; the same call succeeds afterwards and
    // takes root along.
    SceneManager::UnloadScene(scene);
    EXPECT_FALSE(r);
}

}  // namespace
