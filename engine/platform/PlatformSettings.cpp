/*
 * Reads platform settings from JSON text or a file and lays them over the values already held.
 * ApplyText checks the nesting, parses, then goes through the sections sdk, os, device and app,
 * using a Reader for each one present. A key that is absent leaves its setting alone, and a value
 * of the wrong kind is warned about and skipped without stopping the rest. Several texts can
 * therefore be applied in turn, with later ones winning for the keys they name.
 */
#include "engine/platform/PlatformSettings.h"

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Reads typed values out of one section into settings that already hold a value. It keeps just a
// reference and views, so the JSON document and both names must outlive it.
struct Reader {
    const Json& section;
    std::string_view sectionName;
    std::string_view source;

    // A null counts as absent, so the readers built on this keep the current value without a
    // warning.
    const Json* Find(const char* key) const {
        auto it = section.find(key);
        if (it == section.end() || it->is_null()) return nullptr;
        return &*it;
    }
    void Wrong(const char* key, const char* expected) const {
        Debug::LogWarningFormat("Platform settings ({0}): {1}.{2} must be {3}; ignored", source, sectionName, key,
                                expected);
    }
    void Number(const char* key, double& out) const {
        if (const Json* v = Find(key)) {
            // 0 passes; -1 or the text "2" is warned about and the old number stays.
            if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0) out = v->get<double>();
            else Wrong(key, "a number of 0 or more");
        }
    }
    void Int(const char* key, std::optional<int>& out) const {
        if (const Json* v = Find(key)) {
            // The range is tested as long long before narrowing: 3000000000 is above INT_MAX and
            // is refused. So is 33.0, which the parser stores as a floating-point number.
            if (v->is_number_integer() && v->get<long long>() >= INT_MIN && v->get<long long>() <= INT_MAX)
                out = static_cast<int>(v->get<long long>());
            else Wrong(key, "an integer");
        }
    }
    void Bool(const char* key, bool& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Wrong(key, "true or false");
        }
    }
    // Looks the key up itself because null has a meaning here: it clears the value back to unset,
    // where Find would treat it as absent. For debugBuild, unset makes AppInfo go by how the
    // engine was built.
    void OptionalBool(const char* key, std::optional<bool>& out) const {
        auto it = section.find(key);
        if (it == section.end()) return;
        if (it->is_null()) out.reset();
        else if (it->is_boolean()) out = it->get<bool>();
        else Wrong(key, "true, false or null");
    }
    void Text(const char* key, std::string& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Wrong(key, "a text");
        }
    }
    void OptionalText(const char* key, std::optional<std::string>& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Wrong(key, "a text");
        }
    }
    void Outcome(const char* key, AdOutcome& out) const {
        if (const Json* v = Find(key)) {
            // Text that names no outcome and a value that isn't text both end as no value, so one
            // warning covers them.
            auto parsed = v->is_string() ? ParseAdOutcome(v->get<std::string>()) : std::nullopt;
            if (parsed) out = *parsed;
            else Wrong(key, "\"shown\", \"failed\" or \"unavailable\"");
        }
    }
};

// Returns null when there is nothing to read; an absent or null section passes silently, while one
// of the wrong type earns a warning.
const Json* Section(const Json& doc, const char* name, std::string_view source) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return nullptr;
    if (!it->is_object()) {
        Debug::LogWarningFormat("Platform settings ({0}): {1} must be an object; ignored", source, name);
        return nullptr;
    }
    return &*it;
}

}  // namespace

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
    std::string lower(text);
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF, which
    // a plain char may hold for non-ASCII bytes. "Shown" and "SHOWN" both match.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "shown") return AdOutcome::Shown;
    if (lower == "failed") return AdOutcome::Failed;
    if (lower == "unavailable") return AdOutcome::Unavailable;
    return std::nullopt;
}

std::string_view AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Shown: return "shown";
        case AdOutcome::Failed: return "failed";
        case AdOutcome::Unavailable: return "unavailable";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "unknown";
}

bool PlatformSettings::ApplyText(std::string_view text, std::string_view source) {
    // Comes before the parse, so refused text neither reaches the parser nor changes a setting.
    if (JsonTooDeep(text)) {
        Debug::LogWarningFormat("Platform settings ({0}) are refused: {1}; ignored", source, JsonTooDeepResult().error);
        return false;
    }
    // The final false turns parse exceptions off: malformed text yields a discarded value, which
    // is tested next.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogWarningFormat("Platform settings ({0}) are not a JSON object; ignored", source);
        return false;
    }
    if (const Json* s = Section(doc, "sdk", source)) {
        Reader r{*s, "sdk", source};
        r.Text("applicationKey", sdk.applicationKey);
        r.Number("initializeDelay", sdk.initializeDelay);
        r.Number("adSeconds", sdk.adSeconds);
        r.Outcome("interstitial", sdk.interstitial);
        r.Outcome("rewarded", sdk.rewarded);
        r.Outcome("banner", sdk.banner);
        r.OptionalBool("gdprApplies", sdk.gdprApplies);
        if (const Json* p = r.Find("placements")) {
            if (!p->is_object()) {
                r.Wrong("placements", "an object");
            } else {
                Reader pr{*p, "sdk.placements", source};
                for (auto it = p->begin(); it != p->end(); ++it) {
                    auto parsed = it->is_string() ? ParseAdOutcome(it->get<std::string>()) : std::nullopt;
                    // Placements are merged one by one: names from an earlier text stay unless
                    // this one sets them again.
                    if (parsed) sdk.placements[it.key()] = *parsed;
                    else pr.Wrong(it.key().c_str(), "\"shown\", \"failed\" or \"unavailable\"");
                }
            }
        }
    }
    if (const Json* s = Section(doc, "os", source)) {
        Reader r{*s, "os", source};
        r.Int("apiLevel", os.apiLevel);
        r.OptionalText("operatingSystem", os.operatingSystem);
        r.Bool("hasVibrator", os.hasVibrator);
        r.Bool("logVibrations", os.logVibrations);
    }
    if (const Json* s = Section(doc, "device", source)) {
        Reader r{*s, "device", source};
        r.Int("systemMemoryMB", device.systemMemoryMB);
        r.Int("graphicsMemoryMB", device.graphicsMemoryMB);
        r.OptionalText("graphicsDeviceName", device.graphicsDeviceName);
        // Separate from the level under os; when set, it wins in DeviceInfoSource.
        r.Int("apiLevel", device.apiLevel);
    }
    if (const Json* s = Section(doc, "app", source)) {
        Reader r{*s, "app", source};
        r.Text("version", app.version);
        r.Text("identifier", app.identifier);
        r.OptionalBool("debugBuild", app.debugBuild);
    }
    // True means the text was a JSON object, even if some of its values were ignored.
    return true;
}

// Returns false both for a file that can't be opened, which is silent here, and for refused text,
// which ApplyText warns about. The path serves as the source named in those warnings.
bool PlatformSettings::ApplyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return ApplyText(text.str(), path);
}

}  // namespace engine
