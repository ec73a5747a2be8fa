#pragma once
// The file work of the save records: atomic whole-file writes that log their failures, and the
// rules that keep saved progress from being lost. Per file:
// - nothing is written before the record's Load: until then a write is held (the record changes
//   in memory only, and Load replaces it);
// - a file that must be kept aside (damaged, partly unread, or about to be reset by a migration)
//   is copied beside the original ("<file>.<reason>-<local time>") before it is next overwritten;
//   while that copy cannot be made, writes of the file wait (logged) and the file stays as it is;
// - a write that failed leaves the previous file in place and marks the file stale (older than
//   the record in memory), so that the next load writes the record again instead of reading it.
// A batch holds the writes made during its life and writes each file once, with its last text.
// Main thread only.

#include "engine/io/File.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace SaveFile {

// Why a file is kept aside; the reason is part of the copy's name.
inline constexpr std::string_view DAMAGED = "corrupt";
inline constexpr std::string_view BEFORE_MIGRATION = "before-migration";

// Writes the text as the whole file, atomically, following the rules above. False when nothing
// was written (held, waiting for the copy, or failed); every case but the held write before Load
// logs "Couldn't save file to {0}! Exception: {1}" and marks the path stale.
bool Write(const std::string& path, std::string_view text);

// Called by a record's Load before it reads its file: from now on the file may be written.
void MarkLoaded(const std::string& path);
bool IsLoaded(const std::string& path);

// True while the last write of the path failed: the file is older than the record in memory.
bool IsStale(const std::string& path);

// Asks for the file now at the path to be copied aside before it is next overwritten (the first
// reason asked for names the copy). Nothing is done at once; a missing file needs no copy.
void KeepBeforeNextWrite(const std::string& path, std::string_view reason);

// Holds every write made while it lives; at its end each file written is written once, with the
// text of its last write, in the order of those last writes; when one fails, the files after it
// are not written (they count as stale). Batches nest (the outermost writes).
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// Whether writes wait for the disk (Full, the default). Benchmarks skip the sync.
void SetSync(engine::FileSync sync);

// The number of record files written to disk since the start (successful or not; held writes and
// writes waiting for a copy do not count), for tests.
std::uint64_t WriteCount();

// Forgets every file's state, as at the start of a new process (tests).
void ForgetAll();

}  // namespace SaveFile
