/*
 * Checks the platform layer: device facts, application start-up and lifecycle, and the Platform
 * object that ties them together. Device values come from the settings first, then from what the
 * machine or renderer reports, then from defaults. AppInfo runs its start-up hooks once and passes
 * pause and quit on to the global Application state, which its test clears before and after.
 * Platform builds these parts from one settings object and is reachable through Platform::I()
 * while it exists.
 */
#include "engine/platform/AppInfo.h"
#include "engine/platform/DeviceInfoSource.h"
#include "engine/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(DeviceInfoSource, SettingsWinOverTheMachineAndTheRenderer) {
    testing_support::TempFolder folder;
    // MemTotal is deliberately not the first line, so the reader has to search for it. 2097152 kB
    // / 1024 = 2048 MB.
    const std::string meminfo = folder.Write("meminfo", "MemFree: 10 kB\nMemTotal:       2097152 kB\n");
    DeviceInfoSource machine({}, 28, meminfo);
    EXPECT_EQ(machine.SystemMemorySize(), 2048);
    // Nothing has been reported by a renderer yet, so the defaults answer until
    // ReportGraphicsDevice is called.
    EXPECT_EQ(machine.GraphicsMemorySize(), DeviceInfoSource::DEFAULT_GRAPHICS_MEMORY_MB);
    EXPECT_EQ(machine.GraphicsDeviceName(), DeviceInfoSource::DEFAULT_GRAPHICS_DEVICE_NAME);
    EXPECT_EQ(machine.ApiLevel(), 28);
    machine.ReportGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)", 768);
    EXPECT_EQ(machine.GraphicsDeviceName(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(machine.GraphicsMemorySize(), 768);

    DeviceSettings phone;
    phone.systemMemoryMB = 2047;
    phone.graphicsMemoryMB = 767;
    phone.graphicsDeviceName = "Adreno (TM) 308";
    phone.apiLevel = 27;
    DeviceInfoSource overridden(phone, 33, meminfo);
    // A report made after construction must not replace values given in the settings.
    overridden.ReportGraphicsDevice("llvmpipe", 4096);
    EXPECT_EQ(overridden.SystemMemorySize(), 2047);
    EXPECT_EQ(overridden.GraphicsMemorySize(), 767);
    EXPECT_EQ(overridden.GraphicsDeviceName(), "Adreno (TM) 308");
    EXPECT_EQ(overridden.ApiLevel(), 27);
}

// The size is rounded down to whole megabytes: 16318604 / 1024 is about 15936.1, giving 15936. A
// missing number, a negative one, a unit other than kB or a missing key gives no value rather than
// zero.
TEST(DeviceInfoSource, ReadsMemTotalOrFallsBack) {
    testing_support::TempFolder folder;
    const struct {
        const char* text;
        std::optional<int> mb;
    } cases[] = {
        {"MemTotal: 16318604 kB\n", 15936},
        {"MemTotal:\n", std::nullopt},
        {"MemTotal: -5 kB\n", std::nullopt},
        {"MemTotal: 5 MB\n", std::nullopt},
        {"Other: 1 kB\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceInfoSource::ReadSystemMemoryMB(folder.Write("m", c.text)), c.mb);
    EXPECT_FALSE(DeviceInfoSource::ReadSystemMemoryMB(folder.File("missing")).has_value());
    EXPECT_EQ(DeviceInfoSource({}, 33, folder.File("missing")).SystemMemorySize(),
              DeviceInfoSource::DEFAULT_SYSTEM_MEMORY_MB);
    // Reads the real file of a Linux machine; value_or(0) turns an unreadable one into a failed
    // check.
    EXPECT_GT(DeviceInfoSource::ReadSystemMemoryMB("/proc/meminfo").value_or(0), 0);
}

TEST(AppInfo, StartupHooksRunOnceInOrderAndAFailingHookDoesNotStopTheOthers) {
    LogCapture log;
    AppSettings settings;
    settings.version = "1.4.0";
    settings.identifier = "com.example.game";
    settings.debugBuild = true;
    AppInfo app(settings);
    EXPECT_EQ(app.Version(), "1.4.0");
    EXPECT_EQ(app.Identifier(), "com.example.game");
    EXPECT_TRUE(app.IsDebugBuild());

    std::vector<std::string> ran;
    app.AddStartupHook("first", [&] { ran.push_back("first"); });
    app.AddStartupHook("broken", [] { throw std::runtime_error("no network"); });
    app.AddStartupHook("last", [&] { ran.push_back("last"); });
    // The count includes the hook that throws. The second call returns 0 because the hooks have
    // already run.
    EXPECT_EQ(app.RunStartupHooks(), 3);
    EXPECT_EQ(app.RunStartupHooks(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(log.Contains("Start-up hook broken failed: no network", LogType::Error));
    // A hook added after the run only earns a warning and is not called, so the list below stays
    // at two.
    app.AddStartupHook("late", [&] { ran.push_back("late"); });
    EXPECT_TRUE(log.Contains("late added after start-up", LogType::Warning));
    EXPECT_EQ(ran.size(), 2u);
}

TEST(AppInfo, PauseAndFocusChangesAreRaisedOncePauseTheLoopAndQuitEndsIt) {
    // Pause and quit flags live in the global Application, so leftovers from another test would
    // upset the checks.
    Application::Shutdown();
    AppInfo app;
    std::vector<std::string> seen;
    auto pause = app.PauseChanged().Subscribe([&](bool paused) { seen.push_back(paused ? "paused" : "resumed"); });
    auto focus = app.FocusChanged().Subscribe([&](bool focused) { seen.push_back(focused ? "focus" : "blur"); });
    app.NotifyPause(true);
    EXPECT_TRUE(Application::IsPaused());
    app.NotifyPause(true);
    app.NotifyFocus(false);
    app.NotifyFocus(false);
    app.NotifyPause(false);
    EXPECT_FALSE(Application::IsPaused());
    // Five notifications give three events, as repeating the current state raises nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"paused", "blur", "resumed"}));
    EXPECT_FALSE(app.Focused());

    // Capture starts here so that the single entry counted below belongs to the two Quit calls.
    LogCapture log;
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(log.Entries().size(), 1u);
    Application::Shutdown();
}

TEST(Platform, BuildsEveryStandInFromOneSettingsSetAndIsTheCurrentOneWhileItLives) {
    testing_support::TempFolder folder;
    PlatformSettings settings;
    ASSERT_TRUE(settings.ApplyText(R"({"os": {"apiLevel": 27}, "device": {"graphicsMemoryMB": 512},
                                       "app": {"identifier": "com.example.x"}})",
                                   "test"));
    EXPECT_EQ(Platform::I(), nullptr);
    {
        // The constructor makes this object the current one, and leaving the block clears it
        // again.
        Platform platform(settings, folder.Path().string());
        EXPECT_EQ(Platform::I(), &platform);
        // One API level in the settings feeds both the OS and the device parts, so they cannot
        // disagree here.
        EXPECT_EQ(platform.Os().ApiLevel(), 27);
        EXPECT_EQ(platform.Device().ApiLevel(), 27);
        EXPECT_EQ(platform.Device().GraphicsMemorySize(), 512);
        EXPECT_EQ(platform.App().Identifier(), "com.example.x");
        EXPECT_EQ(platform.Sdk().Analytics().FilePath(), folder.File(AnalyticsLog::FILE_NAME));
    }
    EXPECT_EQ(Platform::I(), nullptr);
}
