#pragma once
// The application as the platform sees it: version text, identifier, whether this is a debug
// build, the start-up hooks that run once before the first scene, the pause (background) and
// focus notifications, and the request to quit. The application loop runs the hooks, passes the
// window's pause and focus changes on, and ends when a quit was requested.

#include "engine/platform/PlatformSettings.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AppInfo {
public:
    using ListenerId = int;

    explicit AppInfo(const AppSettings& settings = {});

    const std::string& Version() const { return version; }
    const std::string& Identifier() const { return identifier; }
    bool IsDebugBuild() const { return debugBuild; }

    // Hooks run in the order they were added, once, when RunStartupHooks is first called. A hook
    // that throws is logged and the others still run. Hooks added after that are refused (logged).
    void AddStartupHook(std::string name, std::function<void()> hook);
    int RunStartupHooks();  // the number of hooks run by this call
    bool StartupHooksRan() const { return hooksRan; }

    // Pause: true when the application goes to the background, false when it comes back.
    ListenerId AddPauseListener(std::function<void(bool paused)> listener);
    // Focus: true when the application gains focus, false when it loses it.
    ListenerId AddFocusListener(std::function<void(bool focused)> listener);
    void RemoveListener(ListenerId id);
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    bool Paused() const { return paused; }
    bool Focused() const { return focused; }

    void Quit();
    bool QuitRequested() const { return quitRequested; }

private:
    struct Listener {
        ListenerId id;
        bool pause;  // pause listener, else focus listener
        std::function<void(bool)> callback;
    };
    void Notify(bool pause, bool value);

    std::string version;
    std::string identifier;
    bool debugBuild;
    std::vector<std::pair<std::string, std::function<void()>>> hooks;
    bool hooksRan = false;
    std::vector<Listener> listeners;
    ListenerId nextId = 1;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
};

}  // namespace engine
