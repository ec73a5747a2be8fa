#pragma once
// The folder that keeps the player's data between runs (saves, preferences).
//
// Chosen, in order of precedence: the last SetPath; the command-line flag "--data-dir <folder>"
// (or "--data-dir=<folder>") given to ConfigureFromCommandLine; the environment variable
// QUORVANE_DATA_DIR; "$XDG_DATA_HOME/quorvane" when XDG_DATA_HOME is an absolute path; else
// "~/.local/share/quorvane". Relative folders are made absolute when chosen. The folder is
// created (with its parents) on first use, and the temporary files that crashed runs left in it
// are removed then. Main thread only.

#include <string>

namespace engine::DataFolder {

// The folder's absolute path, without a trailing slash; file names such as "/SaveData.json" are
// appended to it unchanged. Creates the folder on first use (an error is logged when it cannot be
// created; the path is returned all the same and the next call tries again).
const std::string& Path();

// Applies "--data-dir" from the program's arguments, if present; other arguments are ignored.
// Returns false (and logs) when the flag is present without a folder.
bool ConfigureFromCommandLine(int argc, const char* const* argv);

// Sets the folder (for tests and the runner); an empty text returns to the environment's choice.
void SetPath(const std::string& folder);

}  // namespace engine::DataFolder
