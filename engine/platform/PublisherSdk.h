#pragma once
// The publisher's mobile SDK as the desktop build provides it: initialisation with an application
// key, the remote game settings, ads, analytics and item tracking, the rate-the-app popup and GDPR
// consent. It answers as the phone SDK would: initialisation completes some real seconds after it
// was asked for, and ad callbacks arrive on the main thread through Update (see AdService).
// Everything runs on the main thread.

#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/RemoteSettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the game passes to Initialize.
struct SdkConfiguration {
    std::string applicationKey;
};

class PublisherSdk {
public:
    // `analyticsFile` empty: analytics reach the log only.
    explicit PublisherSdk(const SdkSettings& settings = {}, std::string analyticsFile = {});

    // The key the build's settings hold for the SDK (handed back to Initialize by the game's hook).
    const std::string& ConfiguredApplicationKey() const { return settings.applicationKey; }

    // Starts initialisation; the SDK reports itself initialised at the first Update at least
    // initializeDelay real seconds later. A second call is ignored. The key is never logged.
    void Initialize(const SdkConfiguration& configuration);
    bool InitializeCalled() const { return initializeCalled; }
    bool Initialized() const { return initialized; }
    bool HasApplicationKey() const { return !applicationKey.empty(); }

    // Polled once a frame by the loop (or by a test): completes initialisation, delivers ad callbacks.
    void Update(double now);
    void Update();  // at the engine's real time

    // The remote game settings; readable at any time, also before initialisation.
    RemoteSettingsStore& GameSettings() { return gameSettings; }
    const RemoteSettingsStore& GameSettings() const { return gameSettings; }

    AdService& Ads() { return ads; }
    const AdService& Ads() const { return ads; }
    bool InterstitialAvailable(std::string_view placement) const { return ads.InterstitialAvailable(placement); }
    bool ShowInterstitial(std::string_view placement, std::function<void()> onClose) {
        return ads.ShowInterstitial(placement, std::move(onClose));
    }
    bool RewardedAvailable(std::string_view placement) const { return ads.RewardedAvailable(placement); }
    bool ShowRewarded(std::string_view placement, std::function<void(bool)> onResult) {
        return ads.ShowRewarded(placement, std::move(onResult));
    }
    void ShowBanner() { ads.ShowBanner(); }
    void HideBanner() { ads.HideBanner(); }

    // Analytics: one line each in the analytics log. After consent is withdrawn nothing is recorded.
    void TrackLevelStarted(int level);
    void TrackLevelFailed(int level, int score);
    void TrackLevelCompleted(int level, int score);
    void TrackStageStarted(int stage);
    void TrackStageFailed(int stage, int score);
    void TrackStageCompleted(int stage, int score);
    void TrackChunkStarted(std::string_view chunkName, int chunkIndex);
    void TrackChunkFailed();
    void TrackChunkCompleted();
    void TrackItem(std::string_view itemKey);
    AnalyticsLog& Analytics() { return analytics; }

    // The SDK's own rate-the-app popup (logged and counted; a windowed front end may draw it).
    void ShowRatePopup();
    int RatePopupCount() const { return ratePopupCount; }
    // The popup stays open until the player answers it (a windowed front end draws it).
    bool RatePopupOpen() const { return ratePopupOpen; }
    void CloseRatePopup() { ratePopupOpen = false; }

    // Whether GDPR consent applies to this user; none while the SDK has no answer.
    std::optional<bool> GdprApplies() const { return gdprApplies; }
    void SetGdprApplies(std::optional<bool> applies) { gdprApplies = applies; }
    void WithdrawConsent();
    bool ConsentWithdrawn() const { return consentWithdrawn; }

private:
    void Track(std::string_view event, nlohmann::ordered_json fields);

    SdkSettings settings;
    std::string applicationKey;
    bool initializeCalled = false;
    bool initialized = false;
    double initializeDue = 0;
    RemoteSettingsStore gameSettings;
    AdService ads;
    AnalyticsLog analytics;
    int ratePopupCount = 0;
    bool ratePopupOpen = false;
    std::optional<bool> gdprApplies;
    bool consentWithdrawn = false;
};

}  // namespace engine
