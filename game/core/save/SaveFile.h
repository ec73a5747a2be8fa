#pragma once
// The file work of the save records: atomic whole-file writes that log their failures, the
// memory of writes that failed (so that a stale file is not read back over a newer record), and
// keeping damaged files beside the original instead of deleting them. Main thread only.

#include "engine/io/File.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace SaveFile {

// Writes the text as the whole file, atomically. On failure the previous file stays as it was,
// "Couldn't save file to {0}! Exception: {1}" is logged, the path is remembered as stale and false
// is returned; a later successful write of the path forgets it.
bool Write(const std::string& path, std::string_view text);

// True while the last write of the path failed: the file is older than the record in memory.
bool IsStale(const std::string& path);

// Moves an invalid file aside to "<path>.corrupt-<local time>" (with "-2", "-3", ... when that
// name is taken) and returns the new path; an empty text (logged) when it could not be moved or
// there is no file.
std::string KeepInvalid(const std::string& path);

// Writes a copy of the file's text to a name as KeepInvalid gives it, leaving the file in place;
// returns the copy's path, or an empty text (logged) on failure.
std::string KeepCopy(const std::string& path, std::string_view text);

// Whether writes wait for the disk (Full, the default). Benchmarks skip the sync.
void SetSync(engine::FileSync sync);

// The number of save writes attempted since the start (successful or not), for tests.
std::uint64_t WriteCount();

}  // namespace SaveFile
