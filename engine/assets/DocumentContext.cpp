#include "engine/assets/DocumentContext.h"

namespace engine {

bool DocumentContext::AddId(std::int64_t id, Object* object) { return byId.emplace(id, object).second; }

Object* DocumentContext::ResolveId(std::int64_t id) const {
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

std::int64_t DocumentContext::AssignId(const Object* object) {
    const auto [it, added] = idOf.emplace(object, nextId);
    if (added) ++nextId;
    return it->second;
}

std::optional<std::int64_t> DocumentContext::IdOf(const Object* object) const {
    const auto it = idOf.find(object);
    if (it == idOf.end()) return std::nullopt;
    return it->second;
}

void DocumentContext::Report(LogType type, std::string_view problem) const {
    if (type == LogType::Error) ++errors;
    std::string message = document;
    message += ": ";
    if (!where.empty()) {
        message += where;
        message += ": ";
    }
    message += problem;
    Debug::Write(type, std::move(message), nullptr);
}

}  // namespace engine
