#pragma once
// Whole-file text access. Writes are atomic: the text goes to a temporary file in the target's
// folder (".<name>.tmp<process id>-<n>"), which is flushed, synced and renamed over the target,
// then the folder is synced. A target that is a symbolic link is written through: the temporary
// file goes beside the file the link leads to and replaces that file, so the link stays. A failed
// write leaves the old file as it was, removes the temporary file and returns the error.
// Nothing here throws. Any thread may read and write, as long as no two write the same file at
// once (the save files are written by their own writer thread).

#include "engine/io/IoResult.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// Whether an atomic write waits for the data to reach the disk. Skipping the sync keeps the
// write atomic but not durable across a power cut: for benchmarks only.
enum class FileSync { Full, Skip };

namespace File {

// Reads the whole file as text (bytes as they are).
TextResult ReadAllText(const std::filesystem::path& path);

// Replaces the file's content with the text atomically; the folder must exist.
IoResult WriteAllText(const std::filesystem::path& path, std::string_view text, FileSync sync = FileSync::Full);
// The same, logging nothing: a folder that could not be synced after the file was put in place
// (the write still succeeded) is described in `warning` instead of logged.
IoResult WriteAllText(const std::filesystem::path& path, std::string_view text, FileSync sync, std::string& warning);

// True when a regular file (or a link to one) is at the path.
bool Exists(const std::filesystem::path& path);

// Removes the file; a missing file counts as removed.
IoResult Delete(const std::filesystem::path& path);

// Removes the temporary files that writes of other processes, no longer running, left in the
// folder (a crash between creating and renaming one). Returns how many were removed.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// Test hook: the next WriteAllText writes at most `bytes` bytes into its temporary file and then
// fails as a failing disk would ("injected write failure"). One write only.
void FailNextWriteAfter(std::size_t bytes);
// Test hook: cancels a pending FailNextWriteAfter.
void ClearInjectedFailure();

}  // namespace File
}  // namespace engine
