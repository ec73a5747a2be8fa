/*
 * Builds the platform services from one settings object and keeps a pointer to the current
 * Platform. A new instance takes over that pointer, remembers the one before and puts it back when
 * destroyed.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Application.h"

#include <filesystem>

namespace engine {
namespace {

Platform*& Current() {
    static Platform* current = nullptr;
    return current;
}

std::string AnalyticsPath(const std::string& dataFolder) {
    if (dataFolder.empty()) return {};
    return (std::filesystem::path(dataFolder) / AnalyticsLog::FILE_NAME).string();
}

}  // namespace

// os must be built before device, which takes its level; the class declares them in that order.
Platform::Platform(const PlatformSettings& s, const std::string& dataFolder, WebOpener::Launcher launcher)
    : settings(s), sdk(s.sdk, AnalyticsPath(dataFolder)), os(s.os), device(s.device, os.ApiLevel()), app(s.app),
      web(std::move(launcher)), previous(Current()) {
    Current() = this;
    frameHook = Application::Join(FrameStage::Input, StagePlace::PlatformServices, [this] {
        // An instance that has been replaced keeps its hook, so this test lets just the current
        // one update.
        if (Current() == this) Update();
    });
}

Platform::~Platform() {
    if (Current() == this) Current() = previous;
}

Platform* Platform::I() { return Current(); }

}  // namespace engine
