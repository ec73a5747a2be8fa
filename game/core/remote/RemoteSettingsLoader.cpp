/*
 * Overlays settings from JSON texts, files or the SDK's store onto a config record, one key at a
 * time. The entry points end in an Applier, which passes a key and value to Put; Put finds the
 * field by name and SetValue converts the value to the field's type. Failures never stop the
 * remaining keys: they are tallied and logged when the Applier goes out of scope. Keys not
 * mentioned keep their earlier value, so the order of calls decides which source wins.
 */
#include "core/remote/RemoteSettingsLoader.h"

#include "core/remote/RemoteJson.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"

#include <string>
#include <type_traits>

namespace RemoteSettingsLoader {

namespace {

using engine::Json;

// Strings and ints have their own conversions; other types go straight to the codec. A number,
// bool or null offered to a string field returns false and leaves the text as it was.
template <class T>
bool SetValue(T& field, const Json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) {
            field = value.get<std::string>();
            return true;
        }
        if (value.is_object() || value.is_array()) {
            // The replace handler matters: with the default strict one, dump throws on invalid
            // UTF-8 inside a string.
            field = value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<T, int>) {
        if (value.is_boolean()) {
            field = value.get<bool>() ? 1 : 0;
            return true;
        }
        return engine::JsonCodec<int>::Read(value, field, nullptr);
    } else {
        return engine::JsonCodec<T>::Read(value, field, nullptr);
    }
}

enum class Outcome { Applied, UnknownKey, WrongType };

Outcome Put(RemoteGameConfig& config, std::string_view key, const Json& value) {
    bool known = false;
    bool applied = false;
    // The field visit cannot be broken off, so once a name has matched, `known` turns the
    // remaining visits into no-ops.
    engine::ForEachField<RemoteGameConfig>([&](const auto& field) {
        if (known || field.name != key) return;
        known = true;
        applied = SetValue(field.Of(config), value);
    });
    return !known ? Outcome::UnknownKey : applied ? Outcome::Applied : Outcome::WrongType;
}

constexpr std::string_view UNKNOWN_ONE = "Remote settings ({0}): unknown key {1} skipped";
constexpr std::string_view UNKNOWN_MANY = "Remote settings ({0}): {2} unknown keys skipped, the first {1}";
constexpr std::string_view WRONG_ONE = "Remote settings ({0}): {1} has a value of the wrong type; it is not used";
constexpr std::string_view WRONG_MANY = "Remote settings ({0}): {2} values of the wrong type are not used, the first {1}";

// Sets the keys one by one; the warnings of one kind go in one line.
class Applier {
public:
    Applier(RemoteGameConfig& config, std::string_view source) : config(config), source(source) {}
    // Reporting here covers every way out of the scope; a tally that stayed at zero logs nothing.
    ~Applier() {
        unknown.Report(source, UNKNOWN_ONE, UNKNOWN_MANY);
        wrongType.Report(source, WRONG_ONE, WRONG_MANY);
    }
    Applier(const Applier&) = delete;
    Applier& operator=(const Applier&) = delete;

    void Apply(std::string_view key, const Json& value) {
        switch (Put(config, key, value)) {
            case Outcome::Applied: ++taken; break;
            case Outcome::UnknownKey: unknown.Add([&] { return std::string(key); }); break;
            case Outcome::WrongType: wrongType.Add([&] { return std::string(key); }); break;
        }
    }
    int Taken() const { return taken; }

private:
    RemoteGameConfig& config;
    // Only a view, read again in the destructor, so the caller's text must outlive the Applier.
    std::string_view source;
    RemoteJson::WarningTally unknown;
    RemoteJson::WarningTally wrongType;
    int taken = 0;
};

}  // namespace

bool ApplyValue(RemoteGameConfig& config, std::string_view key, const Json& value, std::string_view source) {
    Applier applier(config, source);
    applier.Apply(key, value);
    return applier.Taken() == 1;
}

int ApplyText(RemoteGameConfig& config, std::string_view text, std::string_view source) {
    Json document;
    const RemoteJson::ParseResult result = RemoteJson::Parse(text, document, source);
    if (!result) {
        engine::Debug::LogWarningFormat("Remote settings ({0}) could not be read ({1}); no values taken", source,
                                        result.error);
        return 0;
    }
    // Made only after a successful parse, so an unreadable text logs its one failure line and
    // leaves the config untouched.
    Applier applier(config, source);
    // Skipping null here keeps the value of an earlier source instead of counting the member as a
    // wrong type.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (!it->is_null()) applier.Apply(it.key(), *it);
    return applier.Taken();
}

int ApplyStore(RemoteGameConfig& config, const engine::RemoteSettingsStore& store) {
    Applier applier(config, "publisher SDK");
    for (const std::string& key : store.Keys()) {
        const engine::RemoteValue* value = store.Find(key);
        // A text is wrapped as a JSON string and not parsed, even when it holds digits or a whole
        // document.
        applier.Apply(key, value->kind == engine::RemoteValue::Kind::Number ? Json(value->number) : Json(value->text));
    }
    return applier.Taken();
}

int ApplyFile(RemoteGameConfig& config, const std::filesystem::path& file) {
    // Checked before reading so that an absent override stays silent, while a file that exists but
    // cannot be read is logged.
    if (!engine::File::Exists(file)) return 0;
    const engine::TextResult read = engine::File::ReadAllText(file);
    if (!read) {
        engine::Debug::LogWarningFormat("Remote settings ({0}) could not be read: {1}", file.string(), read.error);
        return 0;
    }
    return ApplyText(config, read.text, file.string());
}

TesmonGameConfig Load(const std::filesystem::path& contentFolder) {
    TesmonGameConfig config;
    // Shipped values must go in first: if they set a key to 5 and the data folder's document sets
    // it to 7, the result is 7; without the second, 5 stays.
    ApplyFile(config, contentFolder / SHIPPED_FILE);
    // The constant starts with a slash, so it is appended as text; joining it with the path
    // operator would discard the folder.
    ApplyFile(config, engine::DataFolder::Path() + std::string(DATA_FOLDER_FILE));
    return config;
}

}  // namespace RemoteSettingsLoader
