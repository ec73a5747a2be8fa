#pragma once
// Plays the game's executable from outside, as a player's recording drives it: a headless run
// with a recording, a data folder, a seed and a frame length, read back through its summary and
// its save files. A run can also be killed (SIGKILL) partway, as a phone ends an app.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qv::playthrough {

struct RunOptions {
    std::filesystem::path replay;    // empty: no recorded input
    std::filesystem::path dataDir;
    int frames = 600;
    std::string fixedDt = "0.0166666667";
    int seed = 1;
    std::filesystem::path record;    // empty: nothing recorded
    std::vector<int> summaryAt;      // rising frames after which the summary is taken too
    // A restart replays its recording over the progress it made: taps of buttons by name that are
    // gone are left out rather than stopping the run.
    bool skipMissingButtons = false;
    long long clockStart = 1'800'000'000;  // seconds since 1970 the wall clock starts at (pinned, so
                                      // that saves repeat); -1: the device's
};

// The recording (or plan) of that name under tests/fixtures/playthroughs.
std::filesystem::path Recording(const std::string& name);

// Puts the prepared save of that name (a folder under tests/fixtures/playthroughs) into the
// data folder, as the player's data it starts from.
void PrepareSave(const std::string& name, const std::filesystem::path& dataDir);

// Runs to the end; the summary it wrote (null when the run failed, with its output in `log`).
nlohmann::json RunGame(const RunOptions& options, std::string* log = nullptr);

// Runs to the end with the summary taken after each of `summaryAt` too: the summaries by frame,
// the run's end included (empty when the run failed, with its output in `log`).
std::map<int, nlohmann::json> RunGameAt(const RunOptions& options, std::string* log = nullptr);

// Plays `plan` (under tests/fixtures/playthroughs) for `frames` from a fresh copy of the prepared
// save `save` in `dataDir`, with the summaries at `summaryAt` and where it ends; empty (with the
// run's output in `log`) when the run failed or a summary is missing.
std::map<int, nlohmann::json> PlayFromSave(const std::string& plan, const std::string& save, int frames,
                                           std::vector<int> summaryAt, const std::filesystem::path& dataDir,
                                           std::string* log = nullptr);

// Starts the run and kills it after `milliseconds` of wall time (or lets it end, when it ends
// first). True when it was killed.
bool RunAndKill(const RunOptions& options, int milliseconds);

// What a summary says of the play, without the data folder (which differs between runs).
nlohmann::json Play(const nlohmann::json& summary);

// The progress the save files hold, as far as a play can only add to it.
struct Progress {
    int planet = 0;
    int level = 0;
    int levelsVisited = 0;
    std::vector<std::string> tools;   // unlocked tool keys, sorted
    std::vector<std::string> armors;  // unlocked armor keys, sorted
    int constructionStages = 0;       // stages reached over every level, completed ones counted once more
    int refineryTiers = 0;
    long long resources = 0;          // every resource held
    std::string levels;               // the level records as saved (what resources are spent on)
    // False with the reason when a save file cannot be read as a whole JSON object.
    bool readable = true;
    std::string problem;
};

Progress ReadProgress(const std::filesystem::path& dataDir);

// Empty when `later` has everything `earlier` had; otherwise what went backwards. Resources
// may go down only where they were spent: where a level record (constructions, refineries,
// pickups) or a refinery tier changed with them.
std::string Behind(const Progress& earlier, const Progress& later);

// A save file read whole as JSON (discarded when it cannot be read).
nlohmann::json ReadSaveFile(const std::filesystem::path& file);

// The saved amount of one resource type in the data folder's item record (0 when it has none).
int SavedResource(const std::filesystem::path& dataDir, int type);

// Files the save loader kept aside as damaged ("...corrupt-...").
std::vector<std::string> DamagedCopies(const std::filesystem::path& dataDir);

}  // namespace qv::playthrough
