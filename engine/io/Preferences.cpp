/*
 * Serves typed key-value settings from a map in memory that is filled from a JSON file on first
 * access. Reads, changes and saving all reach the map through Current(), which loads it when
 * needed. Save sorts the entries by type into the file's three objects, and Reload drops the map
 * so that the next access reads again. The map is shared by all callers without a lock.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"
#include "engine/io/JsonRecord.h"

#include <map>
#include <optional>
#include <variant>

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

// The file's layout: one object per value type.
struct PreferencesFile {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;

    static constexpr auto Fields() {
        return FieldList(Field("int", &PreferencesFile::ints), Field("float", &PreferencesFile::floats),
                         Field("string", &PreferencesFile::strings));
    }
};

// An empty optional means the file has not been read yet, which differs from a map without
// entries: after DeleteAll the map stays loaded, so the old values don't come back from the file.
std::optional<Store>& Loaded() {
    static std::optional<Store> store;
    return store;
}

Store ReadFile() {
    Store store;
    const std::string path = Preferences::FilePath();
    // A missing file is normal before the first Save, so it isn't logged.
    if (!File::Exists(path)) return store;
    const TextResult text = File::ReadAllText(path);
    if (!text) {
        Debug::LogErrorFormat("Preferences file {0} could not be read ({1}); starting with no preferences", path, text.error);
        return store;
    }
    PreferencesFile file;
    if (const JsonReadResult result = FromJson(text.text, file); !result) {
        Debug::LogErrorFormat("Preferences file {0} is damaged ({1}); starting with no preferences", path, result.error);
        return store;
    }
    // A key present in several objects keeps the last one inserted: strings win over floats, and
    // floats over ints.
    for (auto& [key, value] : file.ints) store.insert_or_assign(key, value);
    for (auto& [key, value] : file.floats) store.insert_or_assign(key, value);
    for (auto& [key, value] : file.strings) store.insert_or_assign(key, std::move(value));
    return store;
}

Store& Current() {
    auto& store = Loaded();
    // The result is kept even when reading failed, so the error is logged once and not on every
    // access.
    if (!store) store = ReadFile();
    return *store;
}

template <class T>
const T* Find(std::string_view key) {
    const Store& store = Current();
    const auto it = store.find(key);
    // get_if gives null for another type, so a missing key and a mistyped one look the same to the
    // getters: after SetInt("x", 3), GetFloat("x", 1) gives 1, with no conversion.
    return it == store.end() ? nullptr : std::get_if<T>(&it->second);
}

// Assigning to the variant replaces the type along with the value, so a key set as an int and then
// as a string is a string.
template <class T>
void Set(std::string_view key, T value) {
    Store& store = Current();
    if (auto it = store.find(key); it != store.end())
        it->second = std::move(value);
    else
        store.emplace(std::string(key), std::move(value));
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
// The copy lets the store own its text, as the caller's view may not outlive the call.
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) {
    const Store& store = Current();
    return store.find(key) != store.end();
}

void Preferences::DeleteKey(std::string_view key) {
    Store& store = Current();
    if (auto it = store.find(key); it != store.end()) store.erase(it);
}

void Preferences::DeleteAll() { Current().clear(); }

// Current() loads the file first if nothing has, so a Save before any other access doesn't drop
// the stored values. A failed write leaves the map as it was, and Save can be called again.
IoResult Preferences::Save() {
    PreferencesFile file;
    for (const auto& [key, value] : Current()) {
        if (const int* i = std::get_if<int>(&value))
            file.ints.emplace(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            file.floats.emplace(key, *f);
        else
            file.strings.emplace(key, std::get<std::string>(value));
    }
    const std::string path = FilePath();
    IoResult result = File::WriteAllText(path, ToJson(file));
    if (!result) Debug::LogErrorFormat("Couldn't save preferences to {0}: {1}", path, result.error);
    return result;
}

// FilePath follows the current data folder on each call, so without this the next Save would write
// the old folder's values into the new one.
void Preferences::Reload() { Loaded().reset(); }

std::string Preferences::FilePath() { return DataFolder::Path() + "/Preferences.json"; }

}  // namespace engine
