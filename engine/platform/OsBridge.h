#pragma once
// The bridge to the phone's operating system on the desktop: the platform (API) level, the
// operating-system description text the game reads it back from, and the vibrator service.
// The level comes from the settings; without one it is read from a configured description, and
// without either it is DEFAULT_API_LEVEL. The description, when not configured, is composed in
// the phone's form: "Android OS / API-<level> (desktop)".

#include "engine/platform/PlatformSettings.h"
#include "engine/platform/Vibrator.h"

#include <string>
#include <string_view>

namespace engine {

class OsBridge {
public:
    static constexpr int DEFAULT_API_LEVEL = 33;

    explicit OsBridge(const OsSettings& settings = {});

    int ApiLevel() const { return apiLevel; }  // -1 when a configured description has no level
    const std::string& OperatingSystem() const { return operatingSystem; }
    Vibrator& VibratorService() { return vibrator; }
    const Vibrator& VibratorService() const { return vibrator; }

    // The level in a description: the integer in the three characters after its first "-",
    // blanks around it allowed ("Android OS 13 / API-33 (TQ3A)" gives 33). -1 when there is none,
    // for any text; never throws.
    static int ApiLevelFromDescription(std::string_view description);

private:
    int apiLevel;
    std::string operatingSystem;
    Vibrator vibrator;
};

}  // namespace engine
