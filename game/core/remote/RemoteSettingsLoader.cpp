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

template <class T>
bool SetValue(T& field, const Json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) {
            field = value.get<std::string>();
            return true;
        }
        if (value.is_object() || value.is_array()) {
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

}  // namespace

bool ApplyValue(RemoteGameConfig& config, std::string_view key, const Json& value, std::string_view source) {
    bool known = false;
    bool applied = false;
    engine::ForEachField<RemoteGameConfig>([&](const auto& field) {
        if (known || field.name != key) return;
        known = true;
        applied = SetValue(field.Of(config), value);
    });
    if (!known)
        engine::Debug::LogWarningFormat("Remote settings ({0}): unknown key {1} skipped", source, key);
    else if (!applied)
        engine::Debug::LogWarningFormat("Remote settings ({0}): {1} has a value of the wrong type; it is not used", source,
                                        key);
    return applied;
}

int ApplyText(RemoteGameConfig& config, std::string_view text, std::string_view source) {
    Json document;
    const RemoteJson::ParseResult result = RemoteJson::Parse(text, document, source);
    if (!result) {
        engine::Debug::LogWarningFormat("Remote settings ({0}) could not be read ({1}); no values taken", source,
                                        result.error);
        return 0;
    }
    int taken = 0;
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it->is_null()) continue;
        if (ApplyValue(config, it.key(), *it, source)) ++taken;
    }
    return taken;
}

int ApplyStore(RemoteGameConfig& config, const engine::RemoteSettingsStore& store) {
    int taken = 0;
    for (const std::string& key : store.Keys()) {
        const engine::RemoteValue* value = store.Find(key);
        const Json json = value->kind == engine::RemoteValue::Kind::Number ? Json(value->number) : Json(value->text);
        if (ApplyValue(config, key, json, "publisher SDK")) ++taken;
    }
    return taken;
}

int ApplyFile(RemoteGameConfig& config, const std::filesystem::path& file) {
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
    ApplyFile(config, contentFolder / SHIPPED_FILE);
    ApplyFile(config, engine::DataFolder::Path() + std::string(DATA_FOLDER_FILE));
    return config;
}

}  // namespace RemoteSettingsLoader
