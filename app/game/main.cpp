// The game's executable. For now a headless runner: an empty scene with a demo behaviour, run on
// the virtual clock for a number of frames, then a one-line summary.
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* USAGE =
    "usage: quorvane [--frames N] [--fixed-dt SECONDS] [--seed N] [--data-dir PATH]\n"
    "  --frames N          frames to run (default 600)\n"
    "  --fixed-dt SECONDS  length of each frame on the virtual clock (default 1/60)\n"
    "  --seed N            seeds the random generator\n"
    "  --data-dir PATH     folder for the player's data\n";

struct Options {
    int frames = 600;
    float frameDelta = 1.0f / 60.0f;
    bool seeded = false;
    int seed = 0;
    std::string dataDir;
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

// Spins and drifts on the spot; counts the calls it gets.
class DemoSpinner : public engine::Behaviour {
public:
    long long updates = 0;
    long long fixedUpdates = 0;

protected:
    void Start() override { transform()->SetPosition(engine::Random::InsideUnitSphere() * 5.0f); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        transform()->Rotate(0, 90.0f * engine::Time::DeltaTime(), 0);
    }
};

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
    if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);

    auto* demo = engine::GameObject::Create("Demo")->AddComponent<DemoSpinner>();
    const int frames = engine::Application::RunHeadless(options.frames, options.frameDelta);

    const engine::Vector3 at = demo->transform()->Position();
    std::printf("quorvane: frames=%d time=%.3f fixed_steps=%lld updates=%lld seed=%s data_dir=%s position=(%.3f, %.3f, %.3f)\n",
                frames, static_cast<double>(engine::Time::Time()),
                static_cast<long long>(engine::Application::FixedStepCount()), demo->updates,
                options.seeded ? std::to_string(options.seed).c_str() : "none",
                options.dataDir.empty() ? "default" : engine::DataFolder::Path().c_str(), static_cast<double>(at.x),
                static_cast<double>(at.y), static_cast<double>(at.z));
    engine::Application::Shutdown();
    return 0;
}
