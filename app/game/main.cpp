// The game's executable. Headless, it runs the game from its first scene on the virtual clock for
// a number of frames, optionally fed recorded input, and writes a summary of the run.
#include "core/GameBoot.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/io/File.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* USAGE =
    "usage: quorvane [--headless] [--frames N] [--fixed-dt SECONDS] [--seed N] [--data-dir PATH]\n"
    "                [--replay FILE] [--summary FILE]\n"
    "  --headless          run on the virtual clock without window or sound\n"
    "  --frames N          frames to run (default 600)\n"
    "  --fixed-dt SECONDS  length of each frame on the virtual clock (default 1/60)\n"
    "  --seed N            seeds the random generator\n"
    "  --data-dir PATH     folder for the player's data\n"
    "  --replay FILE       recorded input, one JSON object per frame\n"
    "  --summary FILE      writes a JSON summary of the run at exit\n";

struct Options {
    int frames = 600;
    float frameDelta = 1.0f / 60.0f;
    bool seeded = false;
    int seed = 0;
    std::string dataDir;
    bool headless = false;
    std::string replay;
    std::string summary;
};

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < -2147483647L - 1 || value > 2147483647L) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0';
}

// False (after a message) when the command line is not understood.
bool Parse(int argc, char** argv, Options& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            help = true;
            return true;
        }
        if (flag == "--headless") {
            options.headless = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quorvane: %s needs a value\n", argv[i]);
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--frames") {
            ok = ParseInt(value, options.frames) && options.frames >= 0;
        } else if (flag == "--fixed-dt") {
            ok = ParseFloat(value, options.frameDelta) && options.frameDelta > 0 && options.frameDelta < 10;
        } else if (flag == "--seed") {
            ok = ParseInt(value, options.seed);
            options.seeded = true;
        } else if (flag == "--data-dir") {
            options.dataDir = value;
            ok = !options.dataDir.empty();
        } else if (flag == "--replay") {
            options.replay = value;
        } else if (flag == "--summary") {
            options.summary = value;
        } else {
            std::fprintf(stderr, "quorvane: unknown option %s\n", argv[i - 1]);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "quorvane: bad value for %s: %s\n", argv[i - 1], value);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!Parse(argc, argv, options, help)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (options.seeded) engine::Random::InitState(options.seed);

    GameBoot::Options bootOptions;
    bootOptions.contentFolder = QV_CONTENT_DIR;
    bootOptions.dataFolder = options.dataDir;
    bootOptions.headless = true;
    GameBoot boot(bootOptions);
    if (!options.replay.empty()) {
        const engine::TextResult replay = engine::File::ReadAllText(options.replay);
        std::string error;
        if (!replay || !boot.LoadReplay(replay.text, &error)) {
            std::fprintf(stderr, "quorvane: cannot replay %s: %s\n", options.replay.c_str(),
                         replay ? error.c_str() : replay.error.c_str());
            return 2;
        }
    }

    const int frames = engine::Application::RunHeadless(options.frames, options.frameDelta);
    const std::string summary = GameBoot::Summary(frames);
    std::printf("quorvane: %s\n", summary.c_str());
    if (!options.summary.empty() && !engine::File::WriteAllText(options.summary, summary + "\n")) {
        std::fprintf(stderr, "quorvane: cannot write the summary to %s\n", options.summary.c_str());
        engine::Application::Shutdown();
        return 1;
    }
    engine::Application::Shutdown();
    return 0;
}
