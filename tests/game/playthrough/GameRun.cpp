/*
 * Starts the game as a child process, waits for it or kills it, and turns what it leaves on disk
 * into values that tests can compare. Options become command-line arguments, the child's output
 * goes to a log beside the data folder, and a clean exit lets the summary file be parsed into a
 * map keyed by frame. A prepared save has to be copied in before the run starts. The other half
 * parses the save files leniently, so a damaged file becomes a reported problem, and compares two
 * such readings for lost progress.
 */
#include "game/playthrough/GameRun.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this; it hands the child the test's own environment.
extern char** environ;

namespace qv::playthrough {

namespace {

// Options left empty, or a negative clock start, add no argument at all, so the game's own default
// applies. The frame list is joined with commas: {399, 520} becomes "399,520".
std::vector<std::string> Arguments(const RunOptions& options, const std::filesystem::path& summary) {
    std::vector<std::string> args{QV_GAME_EXE, "--headless", "--frames", std::to_string(options.frames),
                                  "--fixed-dt", options.fixedDt, "--seed", std::to_string(options.seed),
                                  "--data-dir", options.dataDir.string()};
    if (!options.replay.empty()) args.insert(args.end(), {"--replay", options.replay.string()});
    if (options.skipMissingButtons) args.push_back("--skip-missing-buttons");
    if (!options.record.empty()) args.insert(args.end(), {"--record", options.record.string()});
    if (!summary.empty()) args.insert(args.end(), {"--summary", summary.string()});
    if (options.clockStart >= 0) args.insert(args.end(), {"--clock-start", std::to_string(options.clockStart)});
    if (!options.summaryAt.empty()) {
        std::string frames;
        for (const int frame : options.summaryAt) frames += (frames.empty() ? "" : ",") + std::to_string(frame);
        args.insert(args.end(), {"--summary-at", frames});
    }
    return args;
}

// Starts the game with its output going to `output`; the process id (0 when it did not start).
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& output) {
    // These pointers borrow the strings in `args`, which must stay alive and unchanged until the
    // spawn call returns. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so stderr is duplicated from a stdout that
    // already points at the log; the other way round it would keep the test's own stderr.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno, and `pid` means nothing when
    // it fails.
    return failed ? 0 : pid;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::filesystem::path Recording(const std::string& name) {
    return std::filesystem::path(QV_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "playthroughs" / name;
}

std::map<int, nlohmann::json> RunGameAt(const RunOptions& options, std::string* log) {
    std::filesystem::create_directories(options.dataDir);
    // Summary and log lie beside the data folder, named after it: "play" gives "play.summary.json"
    // and "play.log". This keeps them out of the save files, and runs with different folder names
    // don't overwrite each other's.
    const std::filesystem::path summary = options.dataDir.parent_path() / (options.dataDir.filename().string() + ".summary.json");
    const std::filesystem::path output = options.dataDir.parent_path() / (options.dataDir.filename().string() + ".log");
    // A summary left by an earlier run in the same folder must not pass for this run's result.
    std::filesystem::remove(summary);
    const pid_t pid = Spawn(Arguments(options, summary), output);
    int status = -1;
    if (pid) waitpid(pid, &status, 0);
    if (log) *log = ReadText(output);
    std::map<int, nlohmann::json> summaries;
    // A failed start, a death by signal and a nonzero exit code all give an empty map; the log has
    // been read by then, so the caller can still show it.
    if (!pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return summaries;
    std::istringstream lines(ReadText(summary));
    for (std::string line; std::getline(lines, line);) {
        // The summary file holds one JSON object per line. Parsing without exceptions yields a
        // discarded value for a broken line, and a single such line voids the whole result.
        nlohmann::json taken = nlohmann::json::parse(line, nullptr, false);
        if (!taken.is_object() || !taken.contains("frames") || !taken["frames"].is_number_integer()) return {};
        const int frame = taken["frames"].get<int>();
        summaries[frame] = std::move(taken);
    }
    return summaries;
}

void PrepareSave(const std::string& name, const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    // Files of the same name are replaced, but others already in the folder stay, so a fresh start
    // needs an empty folder.
    for (const auto& file : std::filesystem::directory_iterator(Recording(name)))
        std::filesystem::copy(file.path(), dataDir / file.path().filename(), std::filesystem::copy_options::overwrite_existing);
}

nlohmann::json RunGame(const RunOptions& options, std::string* log) {
    std::map<int, nlohmann::json> summaries = RunGameAt(options, log);
    if (summaries.empty()) return nullptr;
    // The map is ordered by frame, so its last entry is the latest summary.
    return std::move(summaries.rbegin()->second);
}

std::map<int, nlohmann::json> PlayFromSave(const std::string& plan, const std::string& save, int frames,
                                           std::vector<int> summaryAt, const std::filesystem::path& dataDir,
                                           std::string* log) {
    RunOptions options;
    options.replay = Recording(plan);
    options.dataDir = dataDir;
    options.frames = frames;
    options.summaryAt = std::move(summaryAt);
    PrepareSave(save, options.dataDir);
    std::map<int, nlohmann::json> at = RunGameAt(options, log);
    // One entry per requested frame plus the run's end: eight frames need nine entries. A repeated
    // frame, or one equal to `frames`, would share a key and make the count fall short.
    if (at.size() != options.summaryAt.size() + 1) return {};
    return at;
}

bool RunAndKill(const RunOptions& options, int milliseconds) {
    std::filesystem::create_directories(options.dataDir);
    const std::filesystem::path output = options.dataDir.parent_path() / (options.dataDir.filename().string() + ".log");
    const pid_t pid = Spawn(Arguments(options, {}), output);
    if (!pid) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        // WNOHANG makes this a poll: it returns 0 while the child still runs, and its pid once it
        // has ended and been reaped.
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended first
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGKILL);
    // Reaps the killed child so no zombie remains. If it exited by itself between the last poll
    // and the kill, the status shows a normal exit and the result is false.
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

nlohmann::json Play(const nlohmann::json& summary) {
    nlohmann::json play = summary;
    // A failed run's summary is null, on which erase would throw, so it passes through unchanged.
    if (play.is_object()) play.erase("dataFolder");
    return play;
}

Progress ReadProgress(const std::filesystem::path& dataDir) {
    Progress progress;
    auto read = [&](const char* file) -> nlohmann::json {
        const std::filesystem::path path = dataDir / file;
        // A file not yet written counts as no progress, not as damage; only one that exists and
        // fails to parse clears `readable`.
        if (!std::filesystem::exists(path)) return nlohmann::json::object();
        nlohmann::json record = nlohmann::json::parse(ReadText(path), nullptr, false);
        if (!record.is_object()) {
            progress.readable = false;
            progress.problem += std::string(file) + " is not a whole JSON object; ";
            return nlohmann::json::object();
        }
        return record;
    };
    const nlohmann::json game = read("SaveData.json");
    const nlohmann::json items = read("ItemSaveData.json");
    // Read only for the check that it is whole; its contents are not used.
    read("Settings.json");
    progress.planet = game.value("currentPlanet", 0);
    progress.level = game.value("currentLevel", 0);
    if (game.contains("levels") && game["levels"].is_array()) {
        progress.levelsVisited = static_cast<int>(game["levels"].size());
        progress.levels = game["levels"].dump();
        for (const auto& level : game["levels"]) {
            if (!level.is_object() || !level.contains("c") || !level["c"].is_array()) continue;
            // A construction at stage 2 that is also complete adds 3, so three of them make 9.
            for (const auto& construction : level["c"])
                if (construction.is_object())
                    progress.constructionStages += construction.value("s", 0) + (construction.value("c", false) ? 1 : 0);
        }
    }
    if (game.contains("refineryTiersData") && game["refineryTiersData"].is_array())
        for (const auto& tier : game["refineryTiersData"])
            if (tier.is_object()) progress.refineryTiers += tier.value("t", 0);
    auto keys = [&](const char* list) {
        std::vector<std::string> out;
        if (items.contains(list) && items[list].is_array())
            for (const auto& entry : items[list])
                if (entry.is_object()) out.push_back(entry.value("key", std::string()));
        // Sorted because Behind uses std::includes, which requires sorted ranges.
        std::sort(out.begin(), out.end());
        return out;
    };
    progress.tools = keys("unlockedTools");
    progress.armors = keys("unlockedArmors");
    if (items.contains("resources") && items["resources"].is_array())
        for (const auto& resource : items["resources"])
            if (resource.is_object()) progress.resources += resource.value("amount", 0);
    return progress;
}

std::string Behind(const Progress& earlier, const Progress& later) {
    std::string behind;
    if (!later.readable) behind += later.problem;
    if (later.planet < earlier.planet) behind += "planet; ";
    // Levels are compared only on the same planet, since moving on to a later planet may bring a
    // lower level number.
    if (later.planet == earlier.planet && later.level < earlier.level) behind += "level; ";
    if (later.levelsVisited < earlier.levelsVisited) behind += "levels visited; ";
    if (!std::includes(later.tools.begin(), later.tools.end(), earlier.tools.begin(), earlier.tools.end())) behind += "tools; ";
    if (!std::includes(later.armors.begin(), later.armors.end(), earlier.armors.begin(), earlier.armors.end())) behind += "armors; ";
    if (later.constructionStages < earlier.constructionStages) behind += "construction stages; ";
    if (later.refineryTiers < earlier.refineryTiers) behind += "refinery tiers; ";
    // Any difference in the level records or tier total excuses a drop in resources, whatever its
    // size: going from 30 to 26 is reported only when both are unchanged.
    const bool spent = later.levels != earlier.levels || later.refineryTiers != earlier.refineryTiers;
    if (!spent && later.resources < earlier.resources) behind += "resources; ";
    return behind;
}

nlohmann::json ReadSaveFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A missing or broken file gives a discarded value instead of an exception, so callers can
    // test is_object().
    return nlohmann::json::parse(in, nullptr, false);
}

int SavedResource(const std::filesystem::path& dataDir, int type) {
    const nlohmann::json items = ReadSaveFile(dataDir / "ItemSaveData.json");
    if (items.is_object() && items.contains("resources"))
        for (const auto& r : items["resources"])
            if (r.value("type", -1) == type) return r.value("amount", 0);
    return 0;
}

std::vector<std::string> DamagedCopies(const std::filesystem::path& dataDir) {
    std::vector<std::string> damaged;
    // Iterating over a folder that does not exist would throw.
    if (!std::filesystem::is_directory(dataDir)) return damaged;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().find("corrupt") != std::string::npos)
            damaged.push_back(entry.path().filename().string());
    return damaged;
}

}  // namespace qv::playthrough
