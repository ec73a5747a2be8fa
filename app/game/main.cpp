// The game's executable. In a window (the default) it shows the engine's test scene until the
// game's start-up is there; with --headless it runs an empty scene with a demo behaviour on the
// virtual clock for a number of frames, without window or sound, then prints a one-line summary.
#include "RenderDemo.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* USAGE =
    "usage: quorvane [--headless] [--window WIDTHxHEIGHT] [--screenshot PATH] [--frames N]\n"
    "                [--fixed-dt SECONDS] [--seed N] [--data-dir PATH]\n"
    "  --headless          no window and no sound: runs on the virtual clock (tests, servers)\n"
    "  --window WxH        the window's size in pixels (default: upright 9:16, as tall as the display)\n"
    "  --screenshot PATH   writes the last drawn frame as a PNG when the run ends\n"
    "  --frames N          frames to run (default: until the window closes; 600 headless)\n"
    "  --fixed-dt SECONDS  length of each frame on the virtual clock (default 1/60)\n"
    "  --seed N            seeds the random generator\n"
    "  --data-dir PATH     folder for the player's data\n";

struct Options {
    int frames = -1;  // -1: until the window closes (600 headless)
    bool headless = false;
    int windowWidth = 0;
    int windowHeight = 0;
    std::string screenshot;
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
        } else if (flag == "--window") {
            const std::string_view size = value;
            const std::size_t x = size.find('x');
            ok = x != std::string_view::npos && ParseInt(std::string(size.substr(0, x)).c_str(), options.windowWidth) &&
                 ParseInt(std::string(size.substr(x + 1)).c_str(), options.windowHeight) && options.windowWidth >= 64 &&
                 options.windowHeight >= 64 && options.windowWidth <= 16384 && options.windowHeight <= 16384;
        } else if (flag == "--screenshot") {
            options.screenshot = value;
            ok = !options.screenshot.empty();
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

// Esc closes the window.
class QuitOnEscape : public engine::Behaviour {
protected:
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
    }
};

// Opens the window and shows the test scene; the exit code.
int RunWindowed(const Options& options) {
    engine::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    std::string error;
    if (!engine::Window::Open(window, error)) {
        std::fprintf(stderr, "quorvane: cannot open a window: %s. Run with --headless to play without one.\n", error.c_str());
        return 3;
    }
    static engine::WindowInputSource input;
    engine::Input::SetSource(&input);
    engine::Input::Install();
    auto* renderer = engine::gl::GlRenderer::Install();
    engine::RegisterEngineTypes();
    engine::AssetCatalogue::SetContentRoot(QV_CONTENT_DIR);
    demo::BuildRenderDemo();
    engine::GameObject::Create("Demo")->AddComponent<DemoSpinner>();
    engine::GameObject::Create("Quit")->AddComponent<QuitOnEscape>();
    const int frames = engine::Application::Run(options.frames);
    int code = 0;
    if (!options.screenshot.empty() && !renderer->WriteScreenshot(options.screenshot)) code = 4;
    std::printf("quorvane: frames=%d window=%dx%d\n", frames, engine::Window::DrawableWidth(), engine::Window::DrawableHeight());
    engine::Application::Shutdown();
    engine::AssetCatalogue::Shutdown();
    engine::DebugOverlay::Shutdown();
    engine::gl::GlRenderer::Uninstall();
    engine::Input::SetSource(nullptr);
    engine::Window::Close();
    return code;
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
    if (!options.headless) return RunWindowed(options);
    if (!options.screenshot.empty()) {
        std::fputs("quorvane: --screenshot needs a window (leave out --headless)\n", stderr);
        return 2;
    }
    if (options.frames < 0) options.frames = 600;

    auto* demo = engine::GameObject::Create("Demo")->AddComponent<DemoSpinner>();
    const int frames = engine::Application::RunHeadless(options.frames, options.frameDelta);

    const engine::Vector3 at = demo->transform()->Position();
    std::printf("quorvane: frames=%d time=%.3f fixed_steps=%lld updates=%lld seed=%s data_dir=%s position=(%.3f, %.3f, %.3f)\n",
                frames, static_cast<double>(engine::Time::Time()),
                static_cast<long long>(engine::Application::FixedStepCount()), demo->updates,
                options.seeded ? std::to_string(options.seed).c_str() : "none",
                options.dataDir.empty() ? "default" : options.dataDir.c_str(), static_cast<double>(at.x),
                static_cast<double>(at.y), static_cast<double>(at.z));
    engine::Application::Shutdown();
    return 0;
}
