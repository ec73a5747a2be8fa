/*
 * Moves a record between memory and its JSON file, leaving the format and the slot to the derived
 * classes' overrides. Saving turns the record into text and passes it to SaveFile, which decides
 * when it reaches the disk. Loading first settles pending writes, then parses the file, applies it
 * to the slot and checks what was not taken. A failure while reading or applying ends in a reset,
 * with a copy of the file owed before the next write.
 */
#include "core/save/SaveData.h"

#include "core/save/SaveFile.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"
#include "engine/io/Utf8.h"

#include <charconv>
#include <exception>

namespace {

// Splits at every '.' and parses each part as a 32-bit integer (surrounding blanks and a sign
// allowed); throws std::invalid_argument(error) for a part that is not one.
std::vector<int> ParseDotted(const std::string& text, const char* error) {
    std::vector<int> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        std::string_view part(text.data() + start, (dot == std::string::npos ? text.size() : dot) - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        // std::from_chars accepts a minus sign but not a plus sign, so the plus is removed first.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        int value = 0;
        const auto [end, failure] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must fill the whole part: "7b" stops at the b and throws, as do the empty
        // middle of "1..3" and a value too large for int.
        if (part.empty() || failure != std::errc() || end != part.data() + part.size()) throw std::invalid_argument(error);
        parts.push_back(value);
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

Save::SaveData::SaveData(std::string_view fileName) : savePath(engine::DataFolder::Path() + std::string(fileName)) {}

void Save::SaveData::Save() {
    std::string text;
    try {
        text = ToText();
    } catch (const std::exception& e) {
        engine::Debug::LogErrorFormat("Couldn't save file to {0}! Exception: {1}", savePath, e.what());
        return;
    }
    // The result is not needed here: SaveFile logs a failed write and marks the path stale, which
    // Load checks.
    SaveFile::Write(savePath, text, WriteRank());
}

int Save::SaveData::WriteRank() const { return SaveFile::RANK_SETTINGS; }

void Save::SaveData::Load() {
    // The record may be replaced while this runs: keep what is needed of it.
    const std::string path = savePath;
    // What waits for the frame's end or for the save writer is newer than the files.
    SaveFile::Flush();
    // Asked before MarkLoaded, which would make the answer true. The mark in turn comes before
    // Save and Reset below, because SaveFile holds back writes to a path not yet loaded.
    const bool firstLoad = !SaveFile::IsLoaded(path);
    SaveFile::MarkLoaded(path);
    // Tested before the file's existence: a failed write may have left no file at all, and the
    // record in memory must then be written, not dropped.
    if (SaveFile::IsStale(path)) {
        engine::Debug::LogWarningFormat("The save file in {0} is older than the record in memory; the record is written again", path);
        Save();
        return;
    }
    if (!engine::File::Exists(path)) {
        if (firstLoad) DropChangesBeforeLoad();
        return;
    }
    const engine::TextResult read = engine::File::ReadAllText(path);
    engine::Json document;
    engine::JsonReadResult parsed;
    try {
        if (!read) throw std::runtime_error(read.error);
        parsed = engine::ParseJsonObject(read.text, document);
        ApplyParsed(parsed, document);
    } catch (const std::exception& e) {
        RejectFile(path, e.what());
        return;
    }
    // What the record did not take stays only in the file: keep a copy of it before it is rewritten.
    const FieldCheck check = CheckFieldsIn(document);
    const bool validText = engine::Utf8::IsValid(read.text);
    const bool textAfterNul = read.text.find('\0') != std::string::npos;
    if (check.wrongType)
        engine::Debug::LogWarningFormat("The save file in {0} holds values of the wrong type; those fields keep their defaults", path);
    if (check.unreadKey)
        engine::Debug::LogWarningFormat("The save file in {0} holds keys that name no field; they are not read", path);
    if (!validText)
        engine::Debug::LogWarningFormat("The save file in {0} holds text that is not valid UTF-8; it was replaced", path);
    if (textAfterNul) engine::Debug::LogWarningFormat("The save file in {0} holds text after a NUL byte; it is not read", path);
    // This only notes that a copy is owed; SaveFile makes it just before the next write to this
    // path.
    if (!check.AllRead() || !validText || textAfterNul) SaveFile::KeepBeforeNextWrite(path, SaveFile::DAMAGED);
}

void Save::SaveData::ApplyDataString(const std::string& dataString) {
    engine::Json document;
    const engine::JsonReadResult parsed = engine::ParseJsonObject(dataString, document);
    ApplyParsed(parsed, document);
}

// The path is taken by value, so it outlives a record replaced by Reset. The copy must be
// requested before Reset, whose write would otherwise replace the damaged file with nothing kept.
void Save::SaveData::RejectFile(std::string path, std::string_view description) {
    engine::Debug::LogErrorFormat("The save file in {0} was invalid! Exception: {1}", path, description);
    SaveFile::KeepBeforeNextWrite(path, SaveFile::DAMAGED);
    Reset();
}

void Save::SaveData::OverrideSave(const std::string& dataString) { SaveFile::Write(savePath, dataString, WriteRank()); }

bool Save::SaveData::VersionSmallerThan(const std::string& versionToCompare, const std::vector<int>& realVersionNumbers) {
    const std::vector<int> parts = ParseDotted(versionToCompare, "Invalid Game Version, cannot parse");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Numbers that run out first count as lower: {1, 7} is below "1.7.3", while {1, 7, 3, 1}
        // is not. Parts compare as integers, so {1, 10} is not below "1.7.3".
        if (i >= realVersionNumbers.size()) return true;
        if (realVersionNumbers[i] != parts[i]) return realVersionNumbers[i] < parts[i];
    }
    return false;
}

std::vector<int> Save::SaveData::ParseSaveVersion(const std::string& version) {
    return ParseDotted(version, "Invalid Save Version, cannot parse");
}
