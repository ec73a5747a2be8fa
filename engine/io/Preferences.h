#pragma once
// Key-value preferences kept in one JSON file, "Preferences.json" in the data folder.
//
// Values are ints, floats or strings; a key holds one value of one type, and reading it as another
// type gives the default. Changes are kept in memory until Save() writes the file (atomically);
// the application saves at quit. The file is read on first use; a damaged file is logged as an
// error and the preferences start empty (the next Save replaces it). Main thread only.

#include "engine/io/IoResult.h"

#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every preference to the file; a failure is logged and returned.
    static IoResult Save();

    // Forgets unsaved changes and reads the file again on next use (after the data folder changed).
    static void Reload();

    // The file's path in the current data folder.
    static std::string FilePath();
};

}  // namespace engine
