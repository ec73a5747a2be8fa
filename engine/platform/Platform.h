#pragma once
// The phone platform's stand-ins together: the publisher SDK, the OS bridge with the vibrator,
// the device information, the application and the web opener, built from one set of settings.
// The live one is reachable through I() while it exists (the application makes one at start;
// a test may make its own, which replaces the current one for its lifetime). The frame loop
// updates the current one at the start of every frame (the Input frame stage), so SDK
// callbacks arrive before the frame's Update.

#include "engine/core/Event.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/DeviceInfoSource.h"
#include "engine/platform/OsBridge.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/WebOpener.h"

#include <string>

namespace engine {

class Platform {
public:
    // `dataFolder` holds the analytics file; empty keeps analytics in the log only.
    explicit Platform(const PlatformSettings& settings = {}, const std::string& dataFolder = {},
                      WebOpener::Launcher launcher = WebOpener::SpawnDetached);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform* I();

    const PlatformSettings& Settings() const { return settings; }
    PublisherSdk& Sdk() { return sdk; }
    OsBridge& Os() { return os; }
    DeviceInfoSource& Device() { return device; }
    AppInfo& App() { return app; }
    WebOpener& Web() { return web; }

    // Once a frame: the SDK's initialisation and ad callbacks.
    void Update(double now) { sdk.Update(now); }
    void Update() { sdk.Update(); }

private:
    PlatformSettings settings;
    PublisherSdk sdk;
    OsBridge os;
    DeviceInfoSource device;
    AppInfo app;
    WebOpener web;
    Platform* previous;
    Subscription frameHook;
};

}  // namespace engine
