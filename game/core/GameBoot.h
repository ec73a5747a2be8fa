#pragma once
// Starts the game as the executable does, for the runner, the tests and the benchmarks: the
// content folder, the data folder, the registered types, the phone platform's stand-ins with
// their settings, the remote settings, the start-up hooks and the first scene. Afterwards the
// frames run (Application::RunHeadless or the window's loop) and Summary tells how the run ended.
//
// Recorded input (Replay) is one JSON object per line, one line per frame from frame 1 on (or at
// its "frame"): {"touches": [{"id": 0, "x": 540, "y": 960}], "keys": ["LeftArrow"], "mouse":
// {"x": 10, "y": 20, "down": true}}. Each line gives what is held in that frame: a finger that
// appears goes down, one that moves is dragged, one that is missing is lifted; keys likewise.
// {"tapButton": "NAME", "line": N} taps the centre of the button of that object name or label as
// the screen shows it when the frame comes (the plan's "tapbutton"); when there is none the run
// stops (ReplayFailure says why, with the line N, or the recording's own line without one).

#include "core/save/SaveFile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Platform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameBoot {
public:
    struct Options {
        std::string contentFolder;  // empty: the build's content folder
        // The build's generated content (models, icons, sounds, baked levels), read after the
        // content folder; empty: none.
        std::string generatedContentFolder;
        std::string dataFolder;     // empty: the environment's choice
        bool headless = true;
        // Platform settings applied over the defaults ("PlatformSettings.json" in the data folder
        // is applied after them when it exists).
        std::string platformSettingsText;
        // Where input comes from (the window's events); null: the scripted source (Input()).
        engine::IInputSource* inputSource = nullptr;
    };

    explicit GameBoot(const Options& options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    engine::Platform& Platform() { return *platform; }
    engine::ScriptedInputSource& Input() { return replay.scripted; }
    // The loaded recordings' input: Input() with the taps of buttons by name.
    engine::IInputSource& Replay() { return replay; }
    // Why a recording's tap of a button by name stopped the run; empty while none did.
    const std::string& ReplayFailure() const { return replay.failure; }
    // A recording replayed over the progress it made before (a restart) finds some of its buttons
    // gone: their taps are then left out with a warning instead of stopping the run.
    void SkipMissingButtons(bool skip) { replay.skipMissing = skip; }
    // The game's sound: the SDL2 device in a window, the null device headless.
    engine::AudioSystem& Audio() { return *audio; }

    // Queues a recorded input file's frames (or a plan's, see ReplayPlan.h, expanded for frames of
    // `frameLength` seconds); false with the reason when a line is not understood.
    bool LoadReplay(std::string_view text, std::string* error, float frameLength = 1.0f / 60.0f);
    // The last frame the loaded recordings give input for (0 before any).
    int ReplayFrames() const { return replayFrames; }

    // The run's summary as one JSON object: frames, game time, game state, level and planet, the
    // player (position, alive, health; null without one), the hit points left on each resource
    // node by its name, the NPCs alive and the distance, position and health of the nearest to
    // the player (null without either), the open screen, the resources held (by their type's
    // number), the equipped tools and armor, the buttons that can be pressed (name, label,
    // centre), a checksum over the three save files and the data folder.
    static std::string Summary(int frames);
    // FNV-1a 64 over the three save files' bytes in their order (a missing file adds nothing),
    // as 16 hex digits.
    static std::string SaveChecksum();

private:
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::AudioSystem> audio;
    // The scripted events, and the taps of buttons by name found when their frame comes.
    class ReplayInput : public engine::IInputSource {
    public:
        struct NamedTap {
            int frame;
            std::string name;
            int line;
        };
        engine::ScriptedInputSource scripted;
        std::vector<NamedTap> taps;  // by frame
        std::string failure;
        bool skipMissing = false;

        void Poll(std::vector<engine::InputEvent>& events) override;
        bool MousePresent() const override { return scripted.MousePresent(); }
    };
    ReplayInput replay;
    int replayFrames = 0;
    // In the window: the SDK's screens and the debug panel's window.
    engine::Subscription sdkWindows;
    engine::Subscription debugWindow;
    // The save writes of a frame wait for its end.
    SaveFile::FrameWrites frameWrites;
};
