/*
 * Turns each event into one line of JSON, sends it to the engine's log and then tries to append it
 * to a file. The file is opened afresh for each event, and a failure there affects neither the
 * count nor the log.
 */
#include "engine/platform/AnalyticsLog.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

AnalyticsLog::AnalyticsLog(std::string path) : filePath(std::move(path)) {}

void AnalyticsLog::Record(std::string_view event, const nlohmann::ordered_json& fields) {
    using Json = nlohmann::ordered_json;
    Json line = Json::object();
    line["event"] = std::string(event);
    line["time"] = static_cast<double>(Time::RealtimeSinceStartup());
    line["unixTime"] = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    if (fields.is_object()) {
        // Runs after the built-in keys are set, so a field named "time" replaces the built-in
        // value but keeps its place in the line.
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    } else if (!fields.is_null()) {
        line["value"] = fields;
    }
    // Game texts (chunk names, item keys) reach this line: bad UTF-8 is replaced, never thrown on.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    ++count;
    Debug::Log("Analytics: " + text);

    if (filePath.empty()) return;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(filePath, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    // Flushing here brings a failed write to light while it can still be reported; later events
    // try the file again but warn no more.
    if ((!out || !out.flush()) && !reportedFailure) {
        reportedFailure = true;
        Debug::LogWarningFormat("Analytics: couldn't append to {0}; events go to the log only", filePath);
    }
}

}  // namespace engine
