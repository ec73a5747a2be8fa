/*
 * Answers questions about the device by preferring a configured value over a detected one. Machine
 * memory is read once, at construction, while the graphics values can be replaced whenever the
 * renderer reports.
 */
#include "engine/platform/DeviceInfoSource.h"

#include <climits>
#include <fstream>
#include <sstream>

namespace engine {

DeviceInfoSource::DeviceInfoSource(const DeviceSettings& s, int level, const std::string& meminfoPath)
    : settings(s), osApiLevel(level),
      machineMemoryMB(ReadSystemMemoryMB(meminfoPath).value_or(DEFAULT_SYSTEM_MEMORY_MB)) {}

int DeviceInfoSource::SystemMemorySize() const { return settings.systemMemoryMB.value_or(machineMemoryMB); }

int DeviceInfoSource::GraphicsMemorySize() const { return settings.graphicsMemoryMB.value_or(reportedGraphicsMB); }

const std::string& DeviceInfoSource::GraphicsDeviceName() const {
    return settings.graphicsDeviceName ? *settings.graphicsDeviceName : reportedName;
}

int DeviceInfoSource::ApiLevel() const { return settings.apiLevel.value_or(osApiLevel); }

void DeviceInfoSource::ReportGraphicsDevice(std::string name, int memoryMB) {
    reportedName = std::move(name);
    reportedGraphicsMB = memoryMB;
}

std::optional<int> DeviceInfoSource::ReadSystemMemoryMB(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // Skips the 9 characters of the label; the stream then skips the blanks before the number.
        std::istringstream fields(line.substr(9));
        long long kilobytes = -1;
        std::string unit;
        if (!(fields >> kilobytes) || kilobytes < 0) return std::nullopt;
        fields >> unit;
        // A missing unit counts as kB: 16384000 kB gives 16000 MB. Another unit gives -1, which
        // the next test turns into no value.
        long long mb = unit == "kB" || unit.empty() ? kilobytes / 1024 : -1;
        if (mb < 0 || mb > INT_MAX) return std::nullopt;
        return static_cast<int>(mb);
    }
    // Also reached when the file didn't open, since the first getline then fails.
    return std::nullopt;
}

}  // namespace engine
