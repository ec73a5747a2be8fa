#pragma once
// An event list that documents can fill. Besides the listeners that code subscribes, it calls
// methods by name on components of the same document, in order:
//     "onEnter": {"calls": [{"target": {"id": 12}, "method": "Gibify"}]}
// The methods that a type offers by name are registered once at start-up
// (AuthoredCalls::Register). A call whose target is gone is skipped; one whose target offers no
// method of that name is logged.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

struct AuthoredCall {
    engine::Ref<engine::Component> target;
    std::string method;

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("target", &AuthoredCall::target), engine::Field("method", &AuthoredCall::method));
    }
};

class AuthoredCalls {
public:
    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), typeid(T), [method](engine::Component& target) {
            T* typed = dynamic_cast<T*>(&target);
            if (typed) (typed->*method)();
            return typed != nullptr;
        });
    }
    // False when the target offers no method of that name.
    static bool Call(engine::Component& target, std::string_view method);

private:
    // Registering a name of a type again replaces its method.
    static void Add(std::string name, std::type_index type, std::function<bool(engine::Component&)> call);
};

class AuthoredEvent : public engine::Event<> {
public:
    std::vector<AuthoredCall> calls;

    AuthoredEvent() = default;
    // A copy (of an instantiated object) takes the authored calls, not the code's listeners.
    AuthoredEvent(const AuthoredEvent& other) : engine::Event<>(), calls(other.calls) {}
    AuthoredEvent& operator=(const AuthoredEvent& other) {
        calls = other.calls;
        return *this;
    }

    // The subscribed listeners, then the authored calls.
    void Invoke();

    static constexpr auto Fields() { return engine::FieldList(engine::Field("calls", &AuthoredEvent::calls)); }
};
