#pragma once
// What the device says about itself: system memory, graphics memory and graphics device name,
// and the platform (API) level. Each value comes from the settings when they give one (so that
// the device-tier rules can be tried on any machine), else from the machine: system memory from
// /proc/meminfo, the graphics values from what the renderer reports once it runs, and the level
// from the OS bridge. Headless, without a renderer, the graphics values are the defaults below.

#include "engine/platform/PlatformSettings.h"

#include <optional>
#include <string>

namespace engine {

class DeviceInfoSource {
public:
    static constexpr int DEFAULT_SYSTEM_MEMORY_MB = 4096;    // when /proc/meminfo is unreadable
    static constexpr int DEFAULT_GRAPHICS_MEMORY_MB = 1024;  // before the renderer reports
    static constexpr const char* DEFAULT_GRAPHICS_DEVICE_NAME = "Desktop graphics";

    DeviceInfoSource(const DeviceSettings& settings, int osApiLevel,
                     const std::string& meminfoPath = "/proc/meminfo");

    int SystemMemorySize() const;             // MB
    int GraphicsMemorySize() const;           // MB
    const std::string& GraphicsDeviceName() const;
    int ApiLevel() const;

    // The renderer tells what it found; settings still win.
    void ReportGraphicsDevice(std::string name, int memoryMB);

    // MemTotal of a meminfo file in MB; none when the file or the line cannot be read.
    static std::optional<int> ReadSystemMemoryMB(const std::string& meminfoPath);

private:
    DeviceSettings settings;
    int osApiLevel;
    int machineMemoryMB;
    std::string reportedName = DEFAULT_GRAPHICS_DEVICE_NAME;
    int reportedGraphicsMB = DEFAULT_GRAPHICS_MEMORY_MB;
};

}  // namespace engine
