#pragma once
// The engine's log: messages, warnings and errors with an optional context object, positional
// "{0}" formatting, and sinks that can be swapped (tests capture what was logged).

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType { Log = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    const Object* context = nullptr;  // valid only while the sink runs
};

class Debug {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);

    // Positional formatting of a run-time format text ("Failed to load level ({0})").
    template <class... Args>
    static void LogFormat(std::string_view format, Args&&... args) {
        Write(LogType::Log, Format(format, std::forward<Args>(args)...), nullptr);
    }
    template <class... Args>
    static void LogWarningFormat(std::string_view format, Args&&... args) {
        Write(LogType::Warning, Format(format, std::forward<Args>(args)...), nullptr);
    }
    template <class... Args>
    static void LogErrorFormat(std::string_view format, Args&&... args) {
        Write(LogType::Error, Format(format, std::forward<Args>(args)...), nullptr);
    }

    // Formats with positional arguments; a malformed format text is returned as it stands.
    template <class... Args>
    static std::string Format(std::string_view format, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            try {
                return fmt::format(fmt::runtime(format), std::forward<Args>(args)...);
            } catch (const fmt::format_error&) {
                return std::string(format);
            }
        }
    }

    static void Write(LogType type, std::string message, const Object* context);

    // Replaces the sink; an empty sink restores the default (standard error). Returns the old one.
    static Sink SetSink(Sink sink);
};

// Collects every entry logged while it lives, and restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    bool Contains(std::string_view text, LogType type) const;
    bool Contains(std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    std::vector<LogEntry> entries;
    Debug::Sink previous;
};

}  // namespace engine
