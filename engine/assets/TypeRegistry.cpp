/*
 * Keeps one process-wide table of registered types and finds them by document name or by C++ type.
 * Register builds a record and hands it to Add, which stores it once and indexes it both ways.
 * TypeName asks the same table first and falls back on the demangled C++ name. The table has no
 * lock, so registering must not overlap with lookups on other threads.
 */
#include "engine/assets/TypeRegistry.h"

#include "engine/assets/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    // Both maps and the callers keep pointers into this deque, so records may only be added at the
    // back and not removed.
    std::deque<TypeInfo> types;  // stable addresses
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

Registry& R() {
    static auto* registry = new Registry();  // outlives every static object
    return *registry;
}

}  // namespace

const TypeInfo* TypeRegistry::Add(TypeInfo info) {
    Registry& r = R();
    const auto byName = r.byName.find(info.name);
    const auto byType = r.byType.find(info.type);
    // Both lookups must lead to the same record: a known name paired with another known type falls
    // through to the refusals below.
    if (byName != r.byName.end() && byType != r.byType.end() && byName->second == byType->second) return byName->second;
    if (info.name.empty()) {
        Debug::LogError("A type cannot be registered without a name.");
        return nullptr;
    }
    if (byName != r.byName.end()) {
        Debug::LogErrorFormat("The type name '{0}' is registered already for another type.", info.name);
        return nullptr;
    }
    if (byType != r.byType.end()) {
        Debug::LogErrorFormat("The type is registered already as '{0}'; '{1}' is refused.", byType->second->name, info.name);
        return nullptr;
    }
    r.types.push_back(std::move(info));
    const TypeInfo* added = &r.types.back();
    r.byName.emplace(added->name, added);
    r.byType.emplace(added->type, added);
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = R();
    const auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
    Registry& r = R();
    const auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

std::string TypeName(const std::type_info& type) {
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The demangled buffer comes from malloc, so it is copied here before being freed; after a
    // failure it is null, which free accepts.
    std::string result = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    constexpr std::string_view prefix = "engine::";
    if (result.starts_with(prefix)) result.erase(0, prefix.size());
    return result;
}

}  // namespace engine
