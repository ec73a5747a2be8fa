// The game's executable. In a window (the default) it runs the game from its first scene; with
// --headless it runs the same game on the virtual clock for a number of frames, without window or
// sound, optionally fed recorded input. Both print a summary of the run (and write it with
// --summary).
#include "../CommandLine.h"
#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/save/LocalClock.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/io/File.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/GameUI.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Goes to stdout for --help and to stderr after a bad command line. Parse does not read it, so an
// option added there has to be added here by hand.
constexpr const char* USAGE =
    "usage: quorvane [--headless] [--window WIDTHxHEIGHT] [--screenshot PATH] [--frames N]\n"
    "                [--fixed-dt SECONDS] [--seed N] [--data-dir PATH] [--replay FILE]\n"
    "                [--record FILE] [--summary FILE] [--summary-at F,F,...] [--screen NAME]\n"
    "                [--clock-start SECONDS] [--skip-missing-buttons]\n"
    "  --headless          no window and no sound: runs on the virtual clock (tests, servers)\n"
    "  --window WxH        the window's size in pixels (default: upright 9:16, as tall as the display)\n"
    "  --screenshot PATH   writes the last drawn frame as a PNG when the run ends\n"
    "  --frames N          frames to run (default: until the window closes; 600 headless)\n"
    "  --fixed-dt SECONDS  length of each frame on the virtual clock (default 1/60)\n"
    "  --seed N            seeds the random generator\n"
    "  --data-dir PATH     folder for the player's data\n"
    "  --replay FILE       recorded input, one JSON object per frame, or a plan of steps (wait, hold,\n"
    "                      tap, drag, ...: its counts are frames of 1/60 s, played for the same time at\n"
    "                      another --fixed-dt); in the window the frames then run on the virtual clock at\n"
    "                      --fixed-dt, as headless (default: its length)\n"
    "  --skip-missing-buttons  a recording's tap of a button by name that is not on the screen is\n"
    "                      left out (a recording replayed over its own progress) instead of stopping\n"
    "                      the run\n"
    "  --record FILE       writes the input of this run in the --replay format when it ends\n"
    "  --summary FILE      writes a JSON summary of the run at exit\n"
    "  --summary-at F,...  headless: also prints the summary after each of these frames (and writes\n"
    "                      them to the --summary file first, one JSON object a line)\n"
    "  --clock-start SECONDS  the wall clock (offline production) starts at this many seconds after\n"
    "                      1970-01-01 00:00 local time and runs on with the game's clock\n"
    "  --screen NAME       opens that screen (Settings, Pause, RateUs, GameOver, ...) once the main\n"
    "                      menu shows: a way to look at every screen\n";

// Filled by Parse, then read by both ways of running. A field left at its default means that the
// option was not given.
struct Options {
    int frames = -1;  // -1: until the window closes (600 headless)
    bool headless = false;
    // 0 means that no size was asked for. It cannot come from --window, as ParseWindowSize refuses
    // anything below 64.
    int windowWidth = 0;
    int windowHeight = 0;
    std::string screenshot;
    float frameDelta = 1.0f / 60.0f;
    // A flag of its own, because every int, 0 and -1 included, is a valid seed.
    bool seeded = false;
    int seed = 0;
    std::string dataDir;
    std::string replay;
    std::string record;
    std::string summary;
    std::vector<int> summaryAt;  // frames after which the summary is taken too, rising
    std::optional<long long> clockStart;  // seconds since 1970 in local time
    int screen = -1;  // a GameScreenType to open once the main menu shows
    bool skipMissingButtons = false;
};

// The screen type of that name, -1 when there is none.
int ScreenTypeNamed(std::string_view name) {
    // Walks the enum from 0 and takes ResourceInventory as its last value, so a screen type added
    // behind that one would not be found. The name has to match exactly, case included.
    for (int i = 0; i <= static_cast<int>(GameScreenType::ResourceInventory); ++i)
        if (name == GameScreenTypeName(static_cast<GameScreenType>(i))) return i;
    return -1;
}

// A comma-separated list of rising frame numbers.
bool ParseFrames(std::string_view text, std::vector<int>& frames) {
    frames.clear();
    while (!text.empty()) {
        // Without a further comma, find gives npos and min cuts at the end of the text. "60,120"
        // gives 60 and drops three characters, then gives 120 and leaves nothing. An empty piece,
        // as in "60,,120", fails in ParseInt.
        const std::size_t comma = std::min(text.find(','), text.size());
        int frame = 0;
        // Frames count from 1 and have to rise strictly, so a repeated number is refused too. The
        // loop in main relies on this: it runs the distance from one entry to the next.
        if (!cmdline::ParseInt(std::string(text.substr(0, comma)).c_str(), frame) || frame < 1 ||
            (!frames.empty() && frame <= frames.back()))
            return false;
        frames.push_back(frame);
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return !frames.empty();
}

// False (after a message) when the command line is not understood.
bool Parse(int argc, char** argv, Options& options, bool& help) {
    // Flags without a value are dealt with first; every other option takes the next argument as it
    // stands, even one that begins with dashes. An option given twice keeps its last value. Help
    // ends the loop at once, so what follows it is not checked.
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
        if (flag == "--skip-missing-buttons") {
            options.skipMissingButtons = true;
            continue;
        }
        // Has to come before argv[++i] below, which would otherwise step past the last argument.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quorvane: %s needs a value\n", argv[i]);
            return false;
        }
        // From here on argv[i - 1] is the option and argv[i] its value, which is how the messages
        // below name them.
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--frames") {
            // 0 is allowed. A negative count is refused, which keeps -1 free to mean that none was
            // given.
            ok = cmdline::ParseInt(value, options.frames) && options.frames >= 0;
        } else if (flag == "--fixed-dt") {
            // The two comparisons also turn away "nan" and "inf", which strtof accepts as numbers.
            ok = cmdline::ParseFloat(value, options.frameDelta) && options.frameDelta > 0 && options.frameDelta < 10;
        } else if (flag == "--seed") {
            ok = cmdline::ParseInt(value, options.seed);
            options.seeded = true;
        } else if (flag == "--window") {
            ok = cmdline::ParseWindowSize(value, options.windowWidth, options.windowHeight);
        } else if (flag == "--screenshot") {
            options.screenshot = value;
            ok = !options.screenshot.empty();
        } else if (flag == "--data-dir") {
            options.dataDir = value;
            ok = !options.dataDir.empty();
        } else if (flag == "--replay") {
            options.replay = value;
        } else if (flag == "--record") {
            options.record = value;
            ok = !options.record.empty();
        } else if (flag == "--summary") {
            options.summary = value;
        } else if (flag == "--summary-at") {
            ok = ParseFrames(value, options.summaryAt);
        } else if (flag == "--clock-start") {
            char* end = nullptr;
            // strtoll reports overflow through errno and does not reset it on success, so an old
            // error would otherwise make a good value fail.
            errno = 0;
            const long long seconds = std::strtoll(value, &end, 10);
            // The upper bound also limits the product with TICKS_PER_SECOND that main forms from
            // this number.
            ok = end != value && *end == '\0' && errno == 0 && seconds >= 0 && seconds < 100'000'000'000LL;
            options.clockStart = seconds;
        } else if (flag == "--screen") {
            // An unknown name gives -1 and is refused here, so after parsing -1 can only mean that
            // --screen was not used.
            options.screen = ScreenTypeNamed(value);
            ok = options.screen >= 0;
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

// The content folders are fixed when the program is built; the generated one is set only in builds
// that define its macro.
GameBoot::Options BootOptions(const Options& options, engine::IInputSource* input) {
    GameBoot::Options boot;
    boot.contentFolder = QV_CONTENT_DIR;
#ifdef QV_GENERATED_CONTENT_DIR
    boot.generatedContentFolder = QV_GENERATED_CONTENT_DIR;
#endif
    boot.dataFolder = options.dataDir;
    // The input source decides the mode: RunWindowed passes the window's, main passes null for a
    // headless run.
    boot.headless = input == nullptr;
    boot.inputSource = input;
    return boot;
}

// Prints the run's summary and writes it when asked (after the summaries taken on the way);
// false when it could not be written.
bool Report(const Options& options, int frames, const std::string& before = {}) {
    const std::string summary = GameBoot::Summary(frames);
    std::printf("quorvane: %s\n", summary.c_str());
    // Without --summary the first test is true and nothing is written. Otherwise the earlier lines
    // and this one go out in a single write: with --summary-at 60,120 and 600 frames, the file
    // gets three lines, for frames 60, 120 and 600.
    if (options.summary.empty() || engine::File::WriteAllText(options.summary, before + summary + "\n")) return true;
    std::fprintf(stderr, "quorvane: cannot write the summary to %s\n", options.summary.c_str());
    return false;
}

// Queues the recording named by --replay; false (after a message) when it cannot be read.
bool LoadReplay(const Options& options, GameBoot& boot) {
    if (options.replay.empty()) return true;
    boot.SkipMissingButtons(options.skipMissingButtons);
    const engine::TextResult replay = engine::File::ReadAllText(options.replay);
    std::string error;
    // The frame length goes along because a plan of steps counts in frames of 1/60 s and keeps its
    // duration: a wait of 60 takes 30 frames at a --fixed-dt of 1/30.
    if (replay && boot.LoadReplay(replay.text, &error, options.frameDelta)) return true;
    // Two things can fail, each with its own message: reading the file fills replay.error, and
    // refusing its content fills error.
    std::fprintf(stderr, "quorvane: cannot replay %s: %s\n", options.replay.c_str(),
                 replay ? error.c_str() : replay.error.c_str());
    return false;
}

// False (after a message) when a recording's tap of a button by name found none and stopped the run.
bool ReplayPlayed(const GameBoot& boot) {
    // The failure arises while the recording plays, so ask only after the frames have run.
    if (boot.ReplayFailure().empty()) return true;
    std::fprintf(stderr, "quorvane: the replay stopped at %s\n", boot.ReplayFailure().c_str());
    return false;
}

// Writes what the recorder noted (when --record asked for it); false when it could not.
bool WriteRecording(const Options& options, const engine::InputRecorder& recorder) {
    if (options.record.empty() || engine::File::WriteAllText(options.record, recorder.Text())) return true;
    std::fprintf(stderr, "quorvane: cannot write the recording to %s\n", options.record.c_str());
    return false;
}

// In the window, a recording replaces the window's input; the window's own events are still
// taken (and dropped), so that they do not pile up.
class ReplayInWindow : public engine::IInputSource {
public:
    // Keeps references only; both sources have to outlive this object.
    ReplayInWindow(engine::IInputSource& window, engine::IInputSource& replay) : window(window), replay(replay) {}
    void Poll(std::vector<engine::InputEvent>& events) override {
        // Emptied on every poll, so the list holds one poll's events at most and keeps its memory
        // for the next.
        dropped.clear();
        window.Poll(dropped);
        replay.Poll(events);
    }
    bool MousePresent() const override { return replay.MousePresent(); }

private:
    engine::IInputSource& window;
    engine::IInputSource& replay;
    std::vector<engine::InputEvent> dropped;
};

// Esc closes the window.
class QuitOnEscape : public engine::Behaviour {
protected:
    void Update() override {
        // Reads the installed source. While a recording plays in the window, the keyboard's own
        // events are dropped, so Esc counts only when the recording contains it.
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
    }
};

// Opens a screen once the main menu shows (--screen).
class OpenScreenOnMenu : public engine::Behaviour {
public:
    // Does nothing for -1, so callers can pass the option through unchecked. The object is kept
    // across scene loads, since it has to be alive still when the main menu appears.
    static void Add(int screen) {
        if (screen < 0) return;
        auto* opener = engine::GameObject::Create("OpenScreen")->AddComponent<OpenScreenOnMenu>();
        opener->type = static_cast<GameScreenType>(screen);
        engine::Object::DontDestroyOnLoad(opener->gameObject());
    }

    GameScreenType type = GameScreenType::MainMenu;

protected:
    void Update() override {
        GameManager* manager = GameManager::I();
        GameUI* ui = GameUI::I();
        // Tried again every frame until the game has loaded and the main menu is the current
        // screen. Manager, UI and screen may each be null before that.
        if (!manager || !manager->Loaded() || !ui || !ui->CurrentGameScreen() ||
            ui->CurrentGameScreen()->type != GameScreenType::MainMenu)
            return;
        ui->OpenScreen(type);
        // Removes itself after one use; otherwise the screen would open again each time the player
        // came back to the menu.
        Destroy(gameObject());
    }
};

// Opens the window and runs the game; the exit code.
int RunWindowed(const Options& options) {
    engine::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    std::string error;
    if (!engine::Window::Open(window, error)) {
        std::fprintf(stderr, "quorvane: cannot open a window: %s. Run with --headless to play without one.\n", error.c_str());
        return 3;
    }
    // Static, so that it outlives this call while Input holds a pointer to it.
    static engine::WindowInputSource input;
    engine::Input::SetSource(&input);
    engine::Input::Install();
    // Comes after the window, because OpenGL needs a context before it can be called.
    auto* renderer = engine::gl::GlRenderer::Install();
    int code = 0;
    {
        // The inner block ends the game, the recorder and the replay wrapper before the engine is
        // taken down below.
        GameBoot boot(BootOptions(options, &input));
        engine::Object::DontDestroyOnLoad(engine::GameObject::Create("Quit")->AddComponent<QuitOnEscape>()->gameObject());
    OpenScreenOnMenu::Add(options.screen);
        if (!LoadReplay(options, boot)) code = 2;
        ReplayInWindow replay(input, boot.Replay());
        // The recorder wraps whichever source is in use, so --record together with --replay writes
        // the replayed events. The cast gives both branches a common type.
        engine::InputRecorder recorder(options.replay.empty() ? static_cast<engine::IInputSource&>(input) : replay);
        engine::Input::SetSource(&recorder);
        // A recording that could not be loaded skips the run but still passes through the whole
        // teardown.
        if (code == 0) {
            int frames = 0;
            if (options.replay.empty()) {
                frames = engine::Application::Run(options.frames);
            } else {
                // A recording plays frame by frame on the virtual clock, exactly as headless.
                frames = engine::Application::RunHeadless(options.frames < 0 ? boot.ReplayFrames() : options.frames,
                                                          options.frameDelta);
            }
            // Written before the renderer is uninstalled. When several steps fail, the last
            // assignment wins: a failed screenshot gives 4, a failed summary or recording turns
            // that into 1, and a stopped replay turns either into 2.
            if (!options.screenshot.empty() && !renderer->WriteScreenshot(options.screenshot)) code = 4;
            if (!Report(options, frames)) code = 1;
            if (!WriteRecording(options, recorder)) code = 1;
            if (!ReplayPlayed(boot)) code = 2;
        }
        // The recorder dies with this block, so Input is pointed back at a source that lives on.
        engine::Input::SetSource(&input);
    }
    engine::Application::Shutdown();
    engine::AssetCatalogue::Shutdown();
    engine::DebugOverlay::Shutdown();
    // The renderer goes before the window, since releasing OpenGL objects needs the window's
    // context.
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
    // Seeded before the game boots, so that numbers drawn while booting follow the seed too.
    if (options.seeded) engine::Random::InitState(options.seed);
    // Also set before booting. A value of 86400 starts the clock at midnight on 2 January 1970,
    // local time.
    if (options.clockStart)
        LocalClock::StartAt(LocalClock::UNIX_EPOCH_TICKS + *options.clockStart * LocalClock::TICKS_PER_SECOND);
    if (!options.headless) return RunWindowed(options);
    if (!options.screenshot.empty()) {
        std::fputs("quorvane: --screenshot needs a window (leave out --headless)\n", stderr);
        return 2;
    }
    if (options.frames < 0) options.frames = 600;

    GameBoot boot(BootOptions(options, nullptr));
    OpenScreenOnMenu::Add(options.screen);
    if (!LoadReplay(options, boot)) return 2;
    engine::InputRecorder recorder(boot.Replay());
    // From here on the game's input passes through the recorder, which reads the boot's replay
    // source.
    engine::Input::SetSource(&recorder);
    // The run, stopping at each --summary-at frame to take the summary there.
    int frames = 0;
    bool quit = false;
    std::string taken;
    for (const int at : options.summaryAt) {
        // The list rises, so once one entry lies beyond the end, the later ones do too.
        if (at > options.frames) break;
        // Runs only the distance still missing. For --summary-at 60,120 and 150 frames, the calls
        // run 60, 60 and, after the loop, 30.
        frames += engine::Application::RunHeadless(at - frames, options.frameDelta);
        // Fewer frames than asked for means that the game quit on the way. No summary is taken for
        // that entry, the rest of the run is skipped, and Report gets the frames really run.
        quit = frames < at;
        if (quit) break;
        const std::string summary = GameBoot::Summary(frames);
        std::printf("quorvane: frame %d: %s\n", frames, summary.c_str());
        taken += summary + "\n";
    }
    if (!quit) frames += engine::Application::RunHeadless(options.frames - frames, options.frameDelta);
    bool written = Report(options, frames, taken);
    // The call stands on the left of &&, so the recording is written even when the summary could
    // not be.
    written = WriteRecording(options, recorder) && written;
    const bool played = ReplayPlayed(boot);
    // The recorder is destroyed before boot when main returns, so Input goes back to boot's own
    // source before the shutdown.
    engine::Input::SetSource(&boot.Replay());
    engine::Application::Shutdown();
    // A stopped replay outranks a file that could not be written.
    return !played ? 2 : written ? 0 : 1;
}
