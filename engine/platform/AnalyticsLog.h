#pragma once
// Where the publisher SDK's analytics go on the desktop: one JSON object per line, appended to a
// file (normally "analytics.jsonl" in the data folder), and the same line to the engine's log.
// Each line holds "event", "time" (real seconds since start), "unixTime" and the event's fields.
// A file that cannot be written is reported once; the events still reach the log.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class AnalyticsLog {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // An empty path writes to the log only.
    explicit AnalyticsLog(std::string filePath = {});

    // Appends one event; `fields` must be an object (anything else is stored under "value").
    void Record(std::string_view event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    const std::string& FilePath() const { return filePath; }
    int Count() const { return count; }  // events recorded since construction

private:
    std::string filePath;
    int count = 0;
    bool reportedFailure = false;
};

}  // namespace engine
