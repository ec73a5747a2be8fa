#pragma once
// The start-up hook of the publisher SDK: initialises it with the build's application key and
// shows the banner when the remote settings ask for it. The key and the other values of the SDK
// set-up are settings of the build (engine::SdkSettings), not literals of the code.

class TesmonApp {
public:
    // Run once by the platform before the first scene (engine::AppInfo::AddStartupHook).
    static void Initialize();
    // Adds Initialize to the platform's start-up hooks.
    static void Register();
};
