/*
 * Keeps the platform's view of the application: its start-up hooks, its pause and focus state, and
 * the way to ask it to quit. Hooks are gathered until the first run and refused afterwards. Pause
 * and focus reports pass on changes only, with the new state stored before anyone is told.
 */
#include "engine/platform/AppInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <exception>

namespace engine {
namespace {

#ifdef NDEBUG
constexpr bool BUILT_FOR_DEBUG = false;
#else
constexpr bool BUILT_FOR_DEBUG = true;
#endif

}  // namespace

AppInfo::AppInfo(const AppSettings& s)
    : version(s.version), identifier(s.identifier), debugBuild(s.debugBuild.value_or(BUILT_FOR_DEBUG)) {}

void AppInfo::AddStartupHook(std::string name, std::function<void()> hook) {
    if (hooksRan) {
        Debug::LogWarningFormat("Start-up hook {0} added after start-up; not run", name);
        return;
    }
    // An empty function is dropped without a word, since calling it later would throw.
    if (hook) hooks.emplace_back(std::move(name), std::move(hook));
}

int AppInfo::RunStartupHooks() {
    if (hooksRan) return 0;
    // Set before the hooks run, so a hook that adds another is refused and a nested run returns 0.
    hooksRan = true;
    auto toRun = std::move(hooks);
    hooks.clear();
    for (auto& [name, hook] : toRun) {
        try {
            hook();
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("Start-up hook {0} failed: {1}", name, e.what());
        }
    }
    // Hooks that threw are counted too.
    return static_cast<int>(toRun.size());
}

void AppInfo::NotifyPause(bool value) {
    if (paused == value) return;
    paused = value;
    Application::SetPaused(value);
    pauseChanged.Invoke(value);
}

void AppInfo::NotifyFocus(bool value) {
    if (focused == value) return;
    focused = value;
    focusChanged.Invoke(value);
}

void AppInfo::Quit() {
    if (!Application::QuitRequested()) Debug::Log("Application: quit requested");
    Application::Quit();
}

bool AppInfo::QuitRequested() const { return Application::QuitRequested(); }

}  // namespace engine
