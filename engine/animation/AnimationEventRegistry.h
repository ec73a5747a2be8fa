#pragma once
// Receivers of animation events by function name. A component type registers its member
// functions under names; when an animator raises an event, every component of the animator's
// object that is of a registered type (derived types included) has its function called, in
// component order, whether or not it is enabled. An exception thrown by a receiver is logged and
// the others still run.
//
//     AnimationEventRegistry::Register<AnimatorEventHandler>("CallCustomEvent",
//                                                            &AnimatorEventHandler::CallCustomEvent);
//
// A receiver takes nothing, the event's string, float or int parameter, or the whole event.
// Registering a type again under the same name replaces its receiver. Register before the first
// event (at start-up, or from the component's constructor: registering again costs a lookup).

#include "engine/animation/AnimationEvent.h"

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>

namespace engine {

class GameObject;

class AnimationEventRegistry {
public:
    // Tells whether a component is of the receiving type; the call then gets such a component.
    using TypeTest = bool (*)(const Component&);
    using Call = std::function<void(Component&, const AnimationEvent&)>;

    static void Register(std::string_view functionName, std::type_index type, TypeTest isType, Call call);

    template <class T>
    static void Register(std::string_view functionName, void (T::*method)()) {
        Add<T>(functionName, [method](T& t, const AnimationEvent&) { (t.*method)(); });
    }
    template <class T>
    static void Register(std::string_view functionName, void (T::*method)(const std::string&)) {
        Add<T>(functionName, [method](T& t, const AnimationEvent& e) { (t.*method)(e.stringParameter); });
    }
    template <class T>
    static void Register(std::string_view functionName, void (T::*method)(std::string)) {
        Add<T>(functionName, [method](T& t, const AnimationEvent& e) { (t.*method)(e.stringParameter); });
    }
    template <class T>
    static void Register(std::string_view functionName, void (T::*method)(float)) {
        Add<T>(functionName, [method](T& t, const AnimationEvent& e) { (t.*method)(e.floatParameter); });
    }
    template <class T>
    static void Register(std::string_view functionName, void (T::*method)(int)) {
        Add<T>(functionName, [method](T& t, const AnimationEvent& e) { (t.*method)(e.intParameter); });
    }
    template <class T>
    static void Register(std::string_view functionName, void (T::*method)(const AnimationEvent&)) {
        Add<T>(functionName, [method](T& t, const AnimationEvent& e) { (t.*method)(e); });
    }

    // Removes every receiver of the type under the name (all names when empty).
    static void Unregister(std::type_index type, std::string_view functionName = {});

    // Sends the event to the receivers on the object's components; returns how many were called.
    static int Send(GameObject& target, const AnimationEvent& event);
    // The same with the function name's hash already known (detail::AnimatorHash).
    static int Send(GameObject& target, const AnimationEvent& event, int functionHash);

private:
    template <class T, class Fn>
    static void Add(std::string_view functionName, Fn fn) {
        static_assert(std::is_base_of_v<Component, T>, "animation event receivers are components");
        Register(
            functionName, typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [fn](Component& c, const AnimationEvent& e) { fn(static_cast<T&>(c), e); });
    }
};

}  // namespace engine
