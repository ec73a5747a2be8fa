/*
 * Hands Initialize to the platform as a start-up hook and, when that runs, sets up the publisher
 * SDK; without a platform, Register does nothing and Initialize only logs.
 */
#include "core/remote/TesmonApp.h"

#include "core/remote/Remotes.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

void TesmonApp::Initialize() {
    engine::Platform* platform = engine::Platform::I();
    if (!platform) {
        engine::Debug::LogError("TesmonApp: no platform to initialise the publisher SDK on");
        return;
    }
    engine::PublisherSdk& sdk = platform->Sdk();
    sdk.Initialize(engine::SdkConfiguration{sdk.ConfiguredApplicationKey()});
    // Needs the initialised SDK; any setting but 1 shows nothing.
    if (Remotes::Config().bannerEnabled == 1) sdk.ShowBanner();
}

void TesmonApp::Register() {
    if (engine::Platform* platform = engine::Platform::I())
        platform->App().AddStartupHook("TesmonApp.Initialize", &TesmonApp::Initialize);
}
