#include "engine/core/Debug.h"

#include <cstdio>

namespace engine {
namespace {

void DefaultSink(const LogEntry& entry) {
    static constexpr const char* prefixes[] = {"", "Warning: ", "Error: "};
    std::fprintf(stderr, "%s%s\n", prefixes[static_cast<int>(entry.type)], entry.message.c_str());
}

Debug::Sink& CurrentSink() {
    static Debug::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, std::string(message), context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, std::string(message), context);
}
void Debug::LogError(std::string_view message, const Object* context) {
    Write(LogType::Error, std::string(message), context);
}

void Debug::Write(LogType type, std::string message, const Object* context) {
    LogEntry entry{type, std::move(message), context};
    CurrentSink()(entry);
}

Debug::Sink Debug::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return old;
}

LogCapture::LogCapture() {
    previous = Debug::SetSink([this](const LogEntry& e) { entries.push_back(e); });
}

LogCapture::~LogCapture() { Debug::SetSink(std::move(previous)); }

bool LogCapture::Contains(std::string_view text, LogType type) const {
    for (const auto& e : entries)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
