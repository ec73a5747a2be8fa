#include "engine/platform/AppInfo.h"

#include "engine/core/Debug.h"

#include <algorithm>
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
    if (hook) hooks.emplace_back(std::move(name), std::move(hook));
}

int AppInfo::RunStartupHooks() {
    if (hooksRan) return 0;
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
    return static_cast<int>(toRun.size());
}

AppInfo::ListenerId AppInfo::AddPauseListener(std::function<void(bool)> listener) {
    listeners.push_back(Listener{nextId, true, std::move(listener)});
    return nextId++;
}

AppInfo::ListenerId AppInfo::AddFocusListener(std::function<void(bool)> listener) {
    listeners.push_back(Listener{nextId, false, std::move(listener)});
    return nextId++;
}

void AppInfo::RemoveListener(ListenerId id) {
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

void AppInfo::Notify(bool pause, bool value) {
    // A snapshot: listeners may add or remove listeners while they run. One removed during the
    // walk is not called afterwards.
    std::vector<ListenerId> ids;
    for (const auto& l : listeners)
        if (l.pause == pause) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners.end() || !it->callback) continue;
        auto callback = it->callback;
        callback(value);
    }
}

void AppInfo::NotifyPause(bool value) {
    paused = value;
    Notify(true, value);
}

void AppInfo::NotifyFocus(bool value) {
    focused = value;
    Notify(false, value);
}

void AppInfo::Quit() {
    if (!quitRequested) Debug::Log("Application: quit requested");
    quitRequested = true;
}

}  // namespace engine
