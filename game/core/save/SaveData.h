#pragma once
// The base of the three saved records: the record's file, writing it, loading it with its
// recovery, resetting, and the version texts. The file rules that keep progress safe (nothing
// written before Load, copies kept aside before a damaged file is overwritten, stale files) are
// in SaveFile.h.
//
// Loading:
// - when the last write of the record failed, the file is older than the record in memory: it is
//   not read, the record is written again instead;
// - no file: the record keeps its values (the game and item records, on their first load, drop
//   what was changed before it and start from their defaults);
// - a file that cannot be read, is not a JSON object or parses to nothing: "The save file in {0}
//   was invalid! Exception: {1}" is logged and the record is reset; the file is copied aside
//   ("<file>.corrupt-<time>") before the reset overwrites it;
// - a file with values of the wrong type, keys that name no field, invalid UTF-8 or text after a
//   NUL byte: what could be read is loaded (the rest keeps its defaults) and the file is copied
//   aside before it is first rewritten.
// Writes are atomic; a failed write logs "Couldn't save file to {0}! Exception: {1}" and leaves
// the previous file in place.

#include "core/save/Save.h"
#include "core/save/FieldTypeCheck.h"
#include "engine/io/JsonRecord.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class Save::SaveData {
public:
    // The full path of the record's file; not saved.
    std::string savePath;

    virtual ~SaveData() = default;

    // Writes the record's file.
    virtual void Save();
    // Reads the record's file into the record's slot (see above).
    virtual void Load();
    // Replaces the record by a default one and writes it.
    virtual void Reset() = 0;
    // Parses the text into a new record and puts it into the record's slot. Throws
    // std::runtime_error when the text is invalid or parses to nothing ("Unable to read ... json").
    virtual void ApplyDataString(const std::string& dataString);

    // Writes the text unchanged as the record's file; the record in memory is untouched.
    void OverrideSave(const std::string& dataString);

    // True when the version given by the numbers is lower than the dotted version text. Throws
    // std::invalid_argument("Invalid Game Version, cannot parse") when a part of the text is not an
    // integer.
    static bool VersionSmallerThan(const std::string& versionToCompare, const std::vector<int>& realVersionNumbers);

protected:
    SaveData() = default;
    // The file is the persistent data folder followed by `fileName` (leading slash included).
    explicit SaveData(std::string_view fileName);
    SaveData(const SaveData&) = default;
    SaveData(SaveData&&) = default;
    SaveData& operator=(const SaveData&) = default;
    SaveData& operator=(SaveData&&) = default;

    // The record as the file's text.
    virtual std::string ToText() const = 0;
    // Where the file goes among files written together (SaveFile::RANK_...).
    virtual int WriteRank() const;
    // Puts the record read from an already parsed text into the record's slot (ApplyDataString
    // without the parse); throws as ApplyDataString does.
    virtual void ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) = 0;
    // What of the parsed file the record did not take.
    virtual FieldCheck CheckFieldsIn(const engine::Json& document) const = 0;
    // The first load found no file: drop what was changed before it (nothing by default).
    virtual void DropChangesBeforeLoad() {}

    // Logs the file at `path` as invalid with the description and resets the record; the file is
    // copied aside before the reset overwrites it.
    void RejectFile(std::string path, std::string_view description);

    // The parts of a dotted version text; throws std::invalid_argument("Invalid Save Version, cannot
    // parse") when a part is not a 32-bit integer.
    static std::vector<int> ParseSaveVersion(const std::string& version);

    // Reads a parsed text into `record` (which starts from its defaults). False when the text parsed
    // to nothing; throws std::runtime_error with the reason when it is not a JSON object.
    template <class T>
    static bool ReadParsed(const engine::JsonReadResult& parsed, const engine::Json& document, T& record) {
        if (parsed.status == engine::JsonReadStatus::Empty) return false;
        if (!parsed) throw std::runtime_error(parsed.error);
        engine::ReadJson(document, record);
        return true;
    }
};

// The records (see Save.h).
#include "core/save/SettingsSaveData.h"
#include "core/save/GameSaveData.h"
#include "core/save/ItemSaveData.h"
