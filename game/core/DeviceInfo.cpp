/*
 * Works out the device tier and the display figures once and serves them from a single static
 * State. Each getter first calls EnsureSetUp, which does the work on the first call and returns at
 * once afterwards. A remote setting that changes later therefore has no effect until Reset
 * restores the defaults.
 */
#include "core/DeviceInfo.h"

#include "core/remote/Remotes.h"
#include "engine/platform/Platform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace {

struct State {
    bool setUp = false;
    DeviceInfo::DeviceTier tier = DeviceInfo::DeviceTier::High;
    int refreshRate = 0;
    int width = 0;
    int height = 0;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

void DeviceInfo::EnsureSetUp() {
    State& state = TheState();
    if (state.setUp) return;
    // Set before the work, so a getter called from inside it returns the defaults instead of
    // starting over.
    state.setUp = true;
    state.tier = DeviceTier::High;
    state.refreshRate = state.width = state.height = 0;
    const int n = Remotes::Config().graphicsDefaultSetting;
    const int levels = static_cast<int>(engine::QualitySettings::Names().size());
    // The device is queried only when the setting is 0; otherwise a 0 is passed that ChooseTier
    // ignores.
    state.tier = static_cast<DeviceTier>(ChooseTier(n, n != 0 ? 0 : DeviceTierIndex(), levels));
    const engine::Resolution resolution = engine::Screen::CurrentResolution();
    state.refreshRate = resolution.refreshRate;
    state.width = resolution.width;
    state.height = resolution.height;
}

DeviceInfo::DeviceTier DeviceInfo::deviceTier() {
    EnsureSetUp();
    return TheState().tier;
}

int DeviceInfo::defaultRefreshRate() {
    EnsureSetUp();
    return TheState().refreshRate;
}

int DeviceInfo::defaultResolutionWidth() {
    EnsureSetUp();
    return TheState().width;
}

int DeviceInfo::defaultResolutionHeight() {
    EnsureSetUp();
    return TheState().height;
}

int DeviceInfo::DeviceTierIndex() {
    engine::Platform* platform = engine::Platform::I();
    if (!platform) return static_cast<int>(DeviceTier::High);
    const engine::DeviceInfoSource& device = platform->Device();
    return DeviceTierIndex(device.SystemMemorySize(), device.GraphicsMemorySize(), device.GraphicsDeviceName(),
                           device.ApiLevel());
}

int DeviceInfo::DeviceTierIndex(int systemMemoryMB, int graphicsMemoryMB, const std::string& graphicsDeviceName,
                                int apiLevel) {
    if (systemMemoryMB < 2048 || graphicsMemoryMB < 768) return static_cast<int>(DeviceTier::Low);
    for (const std::string& bad : BAD_GPUS)
        if (graphicsDeviceName == bad) return static_cast<int>(DeviceTier::Low);
    // 28 is the lowest level that passes: 4096 MB, 1024 MB and an unlisted GPU give High at 28 and
    // Low at 27.
    return static_cast<int>(apiLevel > 27 ? DeviceTier::High : DeviceTier::Low);
}

int DeviceInfo::ChooseTier(int graphicsDefaultSetting, int deviceTierIndex, int qualityLevelCount) {
    const int tier = graphicsDefaultSetting != 0 ? graphicsDefaultSetting - 1 : deviceTierIndex;
    // With two levels, a setting of 5 gives 4 and is cut to 1, while -1 gives -2 and is raised to
    // 0. The max holds the upper bound at 0 when there are no levels, since clamp needs it not to
    // be below the lower one.
    return std::clamp(tier, 0, std::max(qualityLevelCount - 1, 0));
}

void DeviceInfo::Reset() { TheState() = State(); }
