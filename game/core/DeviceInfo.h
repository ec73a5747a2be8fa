#pragma once
// Decides once per process whether the device is of the low or the high tier, and remembers the
// display's resolution at that moment. The tier is the remote graphicsDefaultSetting minus 1 when
// that is not 0, else the device test; clamped to the quality levels. On the desktop the memory
// comes from the OS, the graphics device from the renderer (a default when headless) and the
// Android API level from a platform setting whose default gives the high tier.

#include <array>
#include <string>

class DeviceInfo {
public:
    enum class DeviceTier { Low = 0, High = 1 };

    static inline const std::array<std::string, 2> BAD_GPUS = {"Adreno (TM) 308", "Mali-T830"};

    // The tier; decided on first use.
    static DeviceTier deviceTier();
    static int defaultRefreshRate();
    static int defaultResolutionWidth();
    static int defaultResolutionHeight();

    // The device test on the platform's device (0 low, 1 high).
    static int DeviceTierIndex();
    // The device test on given values.
    static int DeviceTierIndex(int systemMemoryMB, int graphicsMemoryMB, const std::string& graphicsDeviceName,
                               int apiLevel);
    // The tier for a remote setting and a device test result, clamped to `qualityLevelCount`.
    static int ChooseTier(int graphicsDefaultSetting, int deviceTierIndex, int qualityLevelCount);

    // Forgets the decision (tests): the next use decides again.
    static void Reset();

private:
    static void EnsureSetUp();
};
