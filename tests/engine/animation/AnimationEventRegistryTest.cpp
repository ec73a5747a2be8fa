/*
 * Checks how AnimationEventRegistry delivers an event to the components of an object. The fixture
 * registers the methods of Receiver by name, the tests send events to objects carrying such
 * components, and the receivers write what they got into one shared list. That list is emptied
 * before each test, and the registrations are withdrawn afterwards.
 */
#include "AnimationFixture.h"

#include "engine/core/Debug.h"

#include <stdexcept>
#include <typeindex>

using engine::AnimationEvent;
using engine::AnimationEventRegistry;
using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using Strings = std::vector<std::string>;

namespace animtest {
namespace {

// Shared by the receivers of a test, so it shows how many components answered as well as what they
// were given.
Strings calls;

// The parameter type of a method decides which part of the event it gets: the string, the float,
// the int or the event as a whole.
class Receiver : public engine::Behaviour {
public:
    void None() { calls.push_back("none"); }
    void Text(const std::string& s) { calls.push_back("text " + s); }
    // The cast keeps the text short: "float 3" instead of "float 3.000000".
    void Number(float f) { calls.push_back("float " + std::to_string(static_cast<int>(f))); }
    void Whole(int i) { calls.push_back("int " + std::to_string(i)); }
    void Event(const AnimationEvent& e) { calls.push_back("event " + e.functionName); }
    void Throw() { throw std::runtime_error("receiver failed"); }
};

class DerivedReceiver : public Receiver {};

// Has no registered methods, so its presence on the target must add no calls.
class Unrelated : public engine::Behaviour {};

class AnimationEventRegistryTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        calls.clear();
        AnimationEventRegistry::Register<Receiver>("None", &Receiver::None);
        AnimationEventRegistry::Register<Receiver>("Text", &Receiver::Text);
        AnimationEventRegistry::Register<Receiver>("Number", &Receiver::Number);
        AnimationEventRegistry::Register<Receiver>("Whole", &Receiver::Whole);
        AnimationEventRegistry::Register<Receiver>("Event", &Receiver::Event);
        AnimationEventRegistry::Register<Receiver>("Throw", &Receiver::Throw);
    }
    void TearDown() override {
        // Given the type alone, this removes all the names registered for Receiver. With a name as
        // well it removes just that one.
        AnimationEventRegistry::Unregister(typeid(Receiver));
        AnimationTest::TearDown();
    }
};

// Two of the three components answer, the plain Receiver and the disabled derived one, so each
// known event is expected twice. Send returns the number of components called, which is 0 for an
// unknown name.
TEST_F(AnimationEventRegistryTest, CallsReceiversWithTheirParameter) {
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<Unrelated>();
    go->AddComponent<Receiver>();
    auto* disabled = go->AddComponent<DerivedReceiver>();  // derived types answer too
    disabled->SetEnabled(false);                             // and disabled components

    struct Case {
        AnimationEvent event;
        Strings expected;
    };
    const Case cases[] = {
        {{0, "None", "", 0, 0}, {"none", "none"}},
        {{0, "Text", "Refined", 0, 0}, {"text Refined", "text Refined"}},
        {{0, "Number", "", 3, 0}, {"float 3", "float 3"}},
        {{0, "Whole", "", 0, 7}, {"int 7", "int 7"}},
        {{0, "Event", "", 0, 0}, {"event Event", "event Event"}},
        {{0, "Unknown", "", 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.functionName);
        // The expected lists cover one case, so calls from the case before must go.
        calls.clear();
        const int called = AnimationEventRegistry::Send(*go, c.event);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(called, static_cast<int>(c.expected.size()));
    }
}

// The exception does not leave Send. A receiver that throws still counts as called, hence 2, and
// each failure makes its own log entry.
TEST_F(AnimationEventRegistryTest, AThrowingReceiverIsLoggedAndTheOthersRun) {
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<Receiver>();
    go->AddComponent<Receiver>();
    LogCapture capture;
    EXPECT_EQ(AnimationEventRegistry::Send(*go, {0, "Throw", "", 0, 0}), 2);
    EXPECT_EQ(capture.Entries().size(), 2u);
    EXPECT_TRUE(capture.Contains("receiver failed", LogType::Error));
}

TEST_F(AnimationEventRegistryTest, RegisteringAgainReplacesAndUnregisterRemoves) {
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<Receiver>();
    // The same name now leads to a method with another parameter type. A single "int 4" shows that
    // the old method was replaced and not kept beside the new one.
    AnimationEventRegistry::Register<Receiver>("None", &Receiver::Whole);
    EXPECT_EQ(AnimationEventRegistry::Send(*go, {0, "None", "", 0, 4}), 1);
    EXPECT_EQ(calls, (Strings{"int 4"}));
    AnimationEventRegistry::Unregister(typeid(Receiver), "None");
    EXPECT_EQ(AnimationEventRegistry::Send(*go, {0, "None", "", 0, 0}), 0);
    // The other names of the type are untouched by the removal of "None".
    EXPECT_EQ(AnimationEventRegistry::Send(*go, {0, "Whole", "", 0, 1}), 1);
}

}  // namespace
}  // namespace animtest
