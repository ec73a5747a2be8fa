/*
 * Exercises event lists that name a target component and a method, using a small component that
 * writes each call to the fixture's log. Methods are registered by name for a type first, then
 * found by that name when the event is invoked. The log's order shows who ran and when, and the
 * second test shows that copying an object points its event at the copied target.
 */
#include "LevelTestSupport.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/GenericTrigger.h"

#include <gmock/gmock.h>

using engine::GameObject;

namespace {

class Bell : public engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void Ring() {
        if (log) log->push_back(gameObject()->name + " rings");
    }
};

class AuthoredEventTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::TypeRegistry::Register<Bell>("Bell");
        // The list holds just the text "Ring", so the method has to be registered before an event
        // can call it.
        AuthoredCalls::Register<Bell>("Ring", &Bell::Ring);
    }
    Bell* MakeBell(const char* name, engine::Transform* parent = nullptr) {
        auto* bell = GameObject::Create(name, parent)->AddComponent<Bell>();
        bell->log = &log;
        return bell;
    }
};

TEST_F(AuthoredEventTest, ListenersFirstThenTheCallsInOrderSkippingWhatIsGone) {
    AuthoredEvent event;
    auto token = event.Subscribe([this] { log.push_back("listener"); });
    Bell* first = MakeBell("First");
    Bell* gone = MakeBell("Gone");
    Bell* second = MakeBell("Second");
    // "Whistle" is never registered, so its target is alive but the call must end in a logged
    // error.
    event.calls = {{first, "Ring"}, {gone, "Ring"}, {second, "Ring"}, {second, "Whistle"}};
    // Destroyed after the list is filled, which leaves an entry whose target is gone. It must be
    // skipped without stopping the calls behind it.
    engine::Object::DestroyImmediate(gone->gameObject());
    engine::LogCapture capture;
    event.Invoke();
    EXPECT_THAT(log, testing::ElementsAre("listener", "First rings", "Second rings"));
    EXPECT_TRUE(capture.Contains("Second offers no method Whistle to event lists", engine::LogType::Error));
}

TEST_F(AuthoredEventTest, ACopiedObjectCallsItsOwnCopies) {
    GameObject* original = GameObject::Create("Shrine");
    auto* trigger = original->AddComponent<GenericTrigger>();
    Bell* bell = MakeBell("Bell", original->transform());
    bell->log = nullptr;  // the copy's bell has no log either; give it one below
    trigger->onEnter.calls = {{bell, "Ring"}};
    GameObject* copy = engine::Instantiate(original);
    auto* copiedTrigger = copy->GetComponent<GenericTrigger>();
    ASSERT_EQ(copiedTrigger->onEnter.calls.size(), 1u);
    Bell* copiedBell = copy->GetComponentInChildren<Bell>();
    // Were the target still the original bell, whose log is null, the trigger below would leave
    // the log empty.
    EXPECT_EQ(copiedTrigger->onEnter.calls[0].target.Get(), copiedBell);
    copiedBell->log = &log;
    copiedTrigger->OnEnter(PawnType::Player);
    EXPECT_THAT(log, testing::ElementsAre("Bell rings"));
}

}  // namespace
