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
// While the game runs (FrameWrites), the writes of a frame wait for its end and are then handed
// to the save writer's thread, which writes (and syncs) each file once, in the order of the
// files' ranks (see Write), so that the frame never waits for the disk. Files handed over while
// the writer is still busy wait together: a later text of a file replaces the one still waiting,
// never the other way round. A kill at any moment therefore finds each file as it was at some
// frame's end (at worst a few frames back), never damaged, never older than a file it found
// before, and the game file never behind the item file's side of a change. Every read of the
// files (a Load, Flush) first waits for what was handed over, and the end of FrameWrites (the
// quit, the end of a headless run) writes everything.
// To be called from the main thread only (the writer is internal).

#include "engine/core/Event.h"
#include "engine/io/File.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace SaveFile {

// Why a file is kept aside; the reason is part of the copy's name.
inline constexpr std::string_view DAMAGED = "corrupt";
inline constexpr std::string_view BEFORE_MIGRATION = "before-migration";

// Where several files wait to be written (a batch, a frame), those of a lower rank go first. The
// game file's rank is below the item file's: every change that spans both books its game-file
// side first (a refine order before its price leaves the items, a site's progress before the
// items it took, a pile emptied before its goods are given), so that a kill between the two
// writes may give something away but never hands it out twice.
inline constexpr int RANK_SETTINGS = 0;
inline constexpr int RANK_GAME = 1;
inline constexpr int RANK_ITEMS = 2;

// Writes the text as the whole file, atomically, following the rules above. False when nothing
// was written (held, waiting for the copy, or failed); every case but the held write before Load
// logs "Couldn't save file to {0}! Exception: {1}" and marks the path stale. In a batch or a
// frame the write waits and counts as done.
bool Write(const std::string& path, std::string_view text, int rank = RANK_SETTINGS);

// Writes what waits for the frame's end now and returns once every write handed over is on the
// disk (before a file is read).
void Flush();

// Returns once the writes already handed to the save writer are on the disk (what waits for the
// frame's end still waits).
void WaitForWrites();

// Called by a record's Load before it reads its file: from now on the file may be written.
void MarkLoaded(const std::string& path);
bool IsLoaded(const std::string& path);

// True while the last write of the path failed: the file is older than the record in memory.
// Waits for the writes handed over.
bool IsStale(const std::string& path);

// Asks for the file now at the path to be copied aside before it is next overwritten (the first
// reason asked for names the copy). Nothing is done at once; a missing file needs no copy.
void KeepBeforeNextWrite(const std::string& path, std::string_view reason);

// Holds every write made while it lives; at its end each file written is written once, with the
// text of its last write, by rank and then in the order of those last writes (inside a frame they
// join the frame's writes instead); when one fails, the files after it are not written (they count
// as stale). Batches nest (the outermost writes).
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// While it lives, the writes made during each frame of the application loop wait for the frame's
// end: a pickup, a harvest hit and a refinery's unit in one frame write the item file once. Its
// end writes what still waits. One at a time.
class FrameWrites {
public:
    FrameWrites();
    ~FrameWrites();
    FrameWrites(const FrameWrites&) = delete;
    FrameWrites& operator=(const FrameWrites&) = delete;

private:
    engine::Subscription start;
    engine::Subscription end;
};

// Whether writes wait for the disk (Full, the default). Benchmarks skip the sync.
void SetSync(engine::FileSync sync);

// The number of record files written to disk since the start (successful or not; held writes and
// writes waiting for a copy do not count), for tests; waits for the writes handed over.
std::uint64_t WriteCount();

// Forgets every file's state, as at the start of a new process (tests).
void ForgetAll();

}  // namespace SaveFile
