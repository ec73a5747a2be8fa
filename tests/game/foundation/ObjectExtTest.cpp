/*
 * Exercises the object helpers: equality against several candidates, copying, finding the
 * GameObject or Transform behind an object, null fallbacks and switching objects on and off.
 * Destroyed objects must count as null throughout, so tests hold them in a Ref while destroying
 * them. Switch components report each enable and disable to the running fixture's log through one
 * global pointer, which lets a test check the order in which objects were switched.
 */
#include "foundation/ObjectExt.h"

#include "foundation/FoundationTypes.h"
#include "foundation/RedirectOnTriggerEnter.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Ref;

namespace {

// Points at the running fixture's log, since a component created by the engine has no other way to
// reach it. Null outside a test, when the callbacks stay silent.
std::vector<std::string>* switchLog = nullptr;

class Switch : public engine::Behaviour {
protected:
    void OnEnable() override {
        if (switchLog) switchLog->push_back("+" + gameObject()->name);
    }
    void OnDisable() override {
        if (switchLog) switchLog->push_back("-" + gameObject()->name);
    }
};

class Note : public engine::DataAsset {};

class ObjectExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        // Types are registered after the shutdown and before a test creates or copies objects of
        // them.
        RegisterFoundationTypes();
        engine::TypeRegistry::Register<Switch>("ObjectExtTest.Switch");
        engine::TypeRegistry::Register<Note>("ObjectExtTest.Note");
        switchLog = &log;
    }
    void TearDown() override {
        // Objects may still report being disabled during shutdown, so the pointer is cleared
        // afterwards, while the log it points at still exists.
        engine::Application::Shutdown();
        switchLog = nullptr;
        engine::DataAsset::DestroyAllInstances();
    }
    // Adding the Switch can itself write to the log, so tests that compare the log clear it after
    // making their objects.
    GameObject* Make(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Switch>();
        return go;
    }
    std::vector<std::string> log;
};

TEST_F(ObjectExtTest, EqualsAnyUsesEngineEqualityWithDestroyedObjectsAsNull) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    // A Ref can still be asked about its object after the destruction; a raw pointer would dangle.
    Ref<GameObject> gone = Make("Gone");
    engine::Object::DestroyImmediate(gone.Get());
    engine::Transform* t = a->transform();

    EXPECT_TRUE(ObjectExt::EqualsAny(a, b, a));
    EXPECT_FALSE(ObjectExt::EqualsAny(a, b, c));
    // Raw pointers and Refs can be mixed among the candidates.
    EXPECT_TRUE(ObjectExt::EqualsAny(t, b, c, Ref<engine::Transform>(t)));
    EXPECT_FALSE(ObjectExt::EqualsAny(t, a, b)) << "an object's transform is another object";
    EXPECT_TRUE(ObjectExt::EqualsAny(gone, b, nullptr)) << "destroyed equals null";
    EXPECT_FALSE(ObjectExt::EqualsAny(gone, b, c));
    // Only the last of seven candidates matches, so all of them have to be compared.
    EXPECT_TRUE(ObjectExt::EqualsAny(c, a, a, a, a, a, a, c));
}

TEST_F(ObjectExtTest, CopiesKeepTheOriginalsNameOnlyWhenAsked) {
    GameObject* crate = Make("Crate");
    crate->AddComponent<RedirectOnTriggerEnter>();
    EXPECT_EQ(ObjectExt::Instantiate(crate, false)->name, "Crate(Clone)");
    EXPECT_EQ(ObjectExt::Instantiate(crate, true)->name, "Crate");
    auto* forwarder = crate->GetComponent<RedirectOnTriggerEnter>();
    // Copying a component copies the GameObject it sits on and returns the matching component of
    // the copy. The name therefore has to be kept on the new GameObject.
    RedirectOnTriggerEnter* copied = ObjectExt::Instantiate(static_cast<const engine::Object*>(nullptr), forwarder, true);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->gameObject(), crate);
    EXPECT_EQ(copied->gameObject()->name, "Crate");

    GameObject* parent = Make("Parent");
    // The offset parent tells local from world placement: read as a world position, {1, 2, 3}
    // would give a local x of -9.
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* placed = ObjectExt::InstantiateLocal(crate, {1, 2, 3}, engine::Quaternion::Euler(0, 90, 0),
                                                     parent->transform(), false);
    EXPECT_EQ(placed->transform()->Parent(), parent->transform());
    EXPECT_EQ(placed->transform()->LocalPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_TRUE(placed->transform()->LocalRotation() == engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(placed->name, "Crate(Clone)");

    Note* note = engine::DataAsset::CreateInstance<Note>();
    note->name = "Memo";
    EXPECT_EQ(ObjectExt::Instantiate(note, true)->name, "Memo");
}

TEST_F(ObjectExtTest, SceneObjectAndTransformBehindAnyObject) {
    GameObject* a = Make("A");
    Switch* component = a->GetComponent<Switch>();
    Note* note = engine::DataAsset::CreateInstance<Note>();
    // Null and a data asset, which sits on no GameObject, both give null. A GameObject gives
    // itself.
    const struct {
        engine::Object* object;
        GameObject* gameObject;
    } cases[] = {{nullptr, nullptr}, {a, a}, {component, a}, {a->transform(), a}, {note, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectExt::GetGameObject(c.object), c.gameObject);
        EXPECT_EQ(ObjectExt::GetTransform(c.object), c.gameObject ? c.gameObject->transform() : nullptr);
    }
}

TEST_F(ObjectExtTest, NullFallbacksTreatDestroyedObjectsAsNull) {
    Ref<GameObject> a = Make("A");
    Ref<GameObject> b = Make("B");
    EXPECT_EQ(ObjectExt::OrIfNull(a, b), a);
    EXPECT_EQ(ObjectExt::GetNulled(a), a);
    EXPECT_EQ(ObjectExt::OrIfNull<GameObject>(nullptr, b.Get()), b.Get());
    // From here on a still refers to an object, but a dead one, so the fallback must be chosen and
    // the nulled Ref must hold a real null pointer.
    engine::Object::DestroyImmediate(a.Get());
    EXPECT_EQ(ObjectExt::OrIfNull(a, b), b);
    const Ref<GameObject> nulled = ObjectExt::GetNulled(a);
    EXPECT_FALSE(nulled.Alive());
    EXPECT_EQ(nulled.Get(), nullptr);
}

TEST_F(ObjectExtTest, SetActiveSwitchesEveryObjectTheListFromItsEnd) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    log.clear();
    // Separate arguments are switched in the order given, while the vector below is walked from
    // its end.
    ObjectExt::SetActive(false, a, b, c);
    EXPECT_EQ(log, (std::vector<std::string>{"-A", "-B", "-C"}));
    log.clear();
    ObjectExt::SetActive(true, std::vector<GameObject*>{a, b, c});
    EXPECT_EQ(log, (std::vector<std::string>{"+C", "+B", "+A"}));

    log.clear();
    // Objects before the null one stay switched, as nothing is rolled back. All three were active
    // again after the list call, so a missing -C shows that c was not reached.
    EXPECT_THROW(ObjectExt::SetActive(false, a, static_cast<GameObject*>(nullptr), c), std::invalid_argument);
    EXPECT_EQ(log, std::vector<std::string>{"-A"}) << "stops at the missing object";
}

}  // namespace
