// The device tier: the remote default setting, else the device test, clamped to the quality levels.

#include "core/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceInfo, RemoteSettingWinsAndIsClampedToTheQualityLevels) {
    struct Case {
        int setting;
        int deviceTest;
        int expected;
    };
    const Case cases[] = {{1, 1, 0}, {2, 0, 1}, {7, 0, 1}, {-3, 1, 0}, {0, 0, 0}, {0, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(DeviceInfo::ChooseTier(c.setting, c.deviceTest, 2), c.expected) << "setting " << c.setting;
}

TEST(DeviceInfo, DeviceTestAtItsLimits) {
    struct Case {
        int memory, graphics;
        const char* gpu;
        int api;
        int expected;
    };
    const Case cases[] = {
        {2048, 768, "Adreno (TM) 3080", 28, 1},  // exact limits, a name that only begins with a listed one
        {2048, 768, "Adreno (TM) 3080", 27, 0},  // API level 27
        {2047, 768, "Desktop", 33, 0},
        {2048, 767, "Desktop", 33, 0},
        {8192, 4096, "Mali-T830", 33, 0},
        {8192, 4096, "adreno (tm) 308", 33, 1},  // the test is case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceInfo::DeviceTierIndex(c.memory, c.graphics, c.gpu, c.api), c.expected)
            << c.memory << " " << c.graphics << " " << c.gpu << " " << c.api;
}

}  // namespace
