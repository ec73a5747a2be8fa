#pragma once
// The application as the platform sees it: version text, identifier, whether this is a debug
// build, the start-up hooks that run once before the first scene, the pause (background) and
// focus notifications, and the request to quit. The front end (window or headless runner) runs
// the hooks before the first scene and reports pause and focus changes here; pausing also pauses
// the frame loop and tells the behaviours (Application::SetPaused), quitting ends the loop.

#include "engine/core/Event.h"
#include "engine/platform/PlatformSettings.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AppInfo {
public:
    explicit AppInfo(const AppSettings& settings = {});

    const std::string& Version() const { return version; }
    const std::string& Identifier() const { return identifier; }
    bool IsDebugBuild() const { return debugBuild; }

    // Hooks run in the order they were added, once, when RunStartupHooks is first called. A hook
    // that throws is logged and the others still run. Hooks added after that are refused (logged).
    void AddStartupHook(std::string name, std::function<void()> hook);
    int RunStartupHooks();  // the number of hooks run by this call
    bool StartupHooksRan() const { return hooksRan; }

    // Raised with true when the application goes to the background, false when it comes back.
    Event<bool>& PauseChanged() { return pauseChanged; }
    // Raised with true when the application gains focus, false when it loses it.
    Event<bool>& FocusChanged() { return focusChanged; }
    // Repeating the current state raises nothing.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    bool Paused() const { return paused; }
    bool Focused() const { return focused; }

    // Ends the frame loop after the current frame (Application::Quit).
    void Quit();
    bool QuitRequested() const;

private:
    std::string version;
    std::string identifier;
    bool debugBuild;
    std::vector<std::pair<std::string, std::function<void()>>> hooks;
    bool hooksRan = false;
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    bool paused = false;
    bool focused = true;
};

}  // namespace engine
