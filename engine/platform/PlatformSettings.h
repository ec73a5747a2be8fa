#pragma once
// Settings of the desktop stand-ins for the phone platform: the publisher SDK, the OS bridge, the
// device and the application. Defaults hold until a JSON document overrides them; documents are
// applied in layers (shipped defaults, then a tester's file), each key overriding the one before.
//
// Document shape (every key optional):
//   { "sdk":    { "applicationKey": "...", "initializeDelay": 0.5, "adSeconds": 2,
//                 "interstitial": "shown", "rewarded": "shown", "banner": "shown",
//                 "placements": { "<placement>": "shown" | "failed" | "unavailable" },
//                 "gdprApplies": true | false | null },
//     "os":     { "apiLevel": 33, "operatingSystem": "...", "hasVibrator": true, "logVibrations": false },
//     "device": { "systemMemoryMB": 8192, "graphicsMemoryMB": 2048, "graphicsDeviceName": "..." },
//     "app":    { "version": "1.0.0", "identifier": "...", "debugBuild": false } }
// A value of the wrong type is logged and ignored; reading never throws.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What an ad request ends in: shown to the end, failed while showing, or not available at all.
enum class AdOutcome { Shown = 0, Failed = 1, Unavailable = 2 };

// "shown", "failed" or "unavailable" (any case); none for other text.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);
std::string_view AdOutcomeName(AdOutcome outcome);

struct SdkSettings {
    std::string applicationKey;           // the build's key for the SDK; never logged
    double initializeDelay = 0.5;         // real seconds from Initialize to the initialised report
    double adSeconds = 2.0;               // real seconds an ad stays up before its callback
    AdOutcome interstitial = AdOutcome::Shown;
    AdOutcome rewarded = AdOutcome::Shown;
    AdOutcome banner = AdOutcome::Shown;
    std::map<std::string, AdOutcome> placements;  // per placement, over the kind's outcome
    std::optional<bool> gdprApplies;      // none: the SDK has no answer
};

struct OsSettings {
    std::optional<int> apiLevel;          // none: read from operatingSystem, else the default level
    std::optional<std::string> operatingSystem;  // none: composed from the level
    bool hasVibrator = true;
    bool logVibrations = false;           // a log line per vibration, as a cue in windowed play
};

struct DeviceSettings {
    std::optional<int> systemMemoryMB;    // none: read from the machine
    std::optional<int> graphicsMemoryMB;  // none: what the renderer reports, else the default
    std::optional<std::string> graphicsDeviceName;
    std::optional<int> apiLevel;          // none: the OS bridge's level
};

struct AppSettings {
    std::string version = "1.0.0";
    std::string identifier = "com.quorvane.game";
    std::optional<bool> debugBuild;       // none: whether this binary was built without NDEBUG
};

struct PlatformSettings {
    SdkSettings sdk;
    OsSettings os;
    DeviceSettings device;
    AppSettings app;

    // Applies a JSON document over the current values. Text that is not a JSON object is logged
    // (naming `source`) and changes nothing; returns whether the document was applied.
    bool ApplyText(std::string_view text, std::string_view source);
    // The same for a file; a missing file is not an error (returns false without a message).
    bool ApplyFile(const std::string& path);
};

}  // namespace engine
