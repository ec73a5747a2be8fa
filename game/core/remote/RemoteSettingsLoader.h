#pragma once
// Where the desktop build's remote game settings come from, in place of the publisher's server:
// the record's defaults, overridden key by key by the document shipped in the content folder
// ("remote/RemoteSettings.json"), overridden in turn by "RemoteSettings.json" in the data folder
// when a player or tester puts one there. The file names are fixed; no remote value is ever
// turned into a path.
//
// A settings document is a JSON object whose members are remote keys. Integer keys take whole
// numbers (true and false count as 1 and 0); float keys take numbers; string keys take a string,
// or an object or array, which is kept as its compact JSON text (so a tuning document may be
// written inline). Null members are skipped; a member of another kind, or a key the record lacks,
// is skipped with a warning (one line for all of a kind in a document). A document that is not a
// JSON object, is nested too deep or has anything after its value applies nothing (logged).

#include "core/remote/TesmonGameConfig.h"
#include "engine/io/JsonCodec.h"
#include "engine/platform/RemoteSettingsStore.h"

#include <filesystem>
#include <string_view>

namespace RemoteSettingsLoader {

inline constexpr std::string_view SHIPPED_FILE = "remote/RemoteSettings.json";  // inside the content folder
inline constexpr std::string_view DATA_FOLDER_FILE = "/RemoteSettings.json";    // appended to the data folder

// Sets one key; false (with a warning naming `source`) when the record lacks the key or the value
// does not fit it.
bool ApplyValue(RemoteGameConfig& config, std::string_view key, const engine::Json& value, std::string_view source);

// Applies every member of a settings document; returns the number of keys set.
int ApplyText(RemoteGameConfig& config, std::string_view text, std::string_view source);

// Applies every value the publisher SDK's settings store holds (numbers as numbers, texts as
// texts); returns the number of keys set.
int ApplyStore(RemoteGameConfig& config, const engine::RemoteSettingsStore& store);

// Applies a settings file; a missing file applies nothing and logs nothing.
int ApplyFile(RemoteGameConfig& config, const std::filesystem::path& file);

// The defaults, then the shipped document of `contentFolder`, then the data folder's document.
TesmonGameConfig Load(const std::filesystem::path& contentFolder);

}  // namespace RemoteSettingsLoader
