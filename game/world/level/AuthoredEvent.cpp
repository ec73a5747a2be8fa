/*
 * Keeps one process-wide table from method name to a callable per component type, and resolves
 * authored calls through it. Invoke raises the code's listeners, then hands each live target to
 * Call, which tries the callables of that name until one accepts the target.
 */
#include "world/level/AuthoredEvent.h"

#include "engine/core/Debug.h"

#include <map>

namespace {

using Calls = std::map<std::type_index, std::function<bool(engine::Component&)>>;

// Created at first use, so registrations made during static initialisation find it ready.
std::map<std::string, Calls, std::less<>>& Table() {
    static std::map<std::string, Calls, std::less<>> table;
    return table;
}

}  // namespace

void AuthoredCalls::Add(std::string name, std::type_index type, std::function<bool(engine::Component&)> call) {
    Table()[std::move(name)][type] = std::move(call);
}

// The callable's dynamic_cast decides, so a method registered for a base class also serves derived
// components.
bool AuthoredCalls::Call(engine::Component& target, std::string_view method) {
    const auto found = Table().find(method);
    if (found != Table().end())
        for (const auto& [type, call] : found->second)
            if (call(target)) return true;
    return false;
}

void AuthoredEvent::Invoke() {
    engine::Event<>::Invoke();
    // A snapshot: a call may change the list it came from.
    const std::vector<AuthoredCall> snapshot = calls;
    for (const AuthoredCall& call : snapshot) {
        engine::Component* target = call.target.Get();
        if (!target) continue;
        if (!AuthoredCalls::Call(*target, call.method))
            engine::Debug::LogErrorFormat("{0} offers no method {1} to event lists", target->name, call.method);
    }
}
