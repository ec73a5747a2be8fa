#pragma once
// The game's one way to the publisher SDK: the remote settings record, interstitial ads gated by
// a cooldown, rewarded ads with success and failure callbacks, analytics events sent only while
// sending is on, the SDK's rate-the-app popup and the GDPR consent operations. The SDK is the
// platform's (engine::Platform::I()); without a platform nothing is initialised, no ad is
// available and events go nowhere. Main thread only.

#include "core/remote/TesmonGameConfig.h"

#include <functional>
#include <string>
#include <string_view>

class Remotes {
public:
    // When true, every analytics call also writes a log line.
    static inline bool DEBUG_EVENTS = false;

    // The current remote settings record (never absent).
    static const TesmonGameConfig& Config();
    // Replaces the record (start-up reads it from the SDK's settings; tests set their own). The
    // asset manager's copy for its catalogues follows.
    static void SetConfig(const TesmonGameConfig& config);

    // The SDK's "initialised" flag.
    static bool Initialized();

    static bool SendEvents() { return sendEvents; }
    static void SetSendEvents(bool send) { sendEvents = send; }
    static float InterstitialAvailableTime() { return interstitialAvailableTime; }

    // InterstitialAvailableTime := unscaled time + cooldown.
    static void SetInterstitialCooldown(float cooldown);
    static bool InterstitialAvailable(const std::string& interstitial);
    // In the cooldown the close callback runs at once and the result is false; otherwise the SDK
    // shows the ad and calls back when it closes.
    static bool ShowInterstitial(const std::string& interstitial, std::function<void()> onCloseCallback);
    static bool RewardedAvailable(const std::string& rewarded);
    static void ShowRewarded(const std::string& rewarded, std::function<void()> onSuccessCallback,
                             std::function<void()> onFailedCallback);

    static void TrackRateUs();
    static void TrackLevelStarted(int level);
    static void TrackLevelFailed(int level, int score);
    static void TrackLevelCompleted(int level, int score);
    static void TrackStageStarted(int stage);
    static void TrackStageFailed(int stage, int score);
    static void TrackStageCompleted(int stage, int score);
    static void TrackChunkStarted(const std::string& chunkName, int chunkIndex);
    static void TrackChunkFailed(const std::string& chunkName, int chunkIndex);
    static void TrackChunkCompleted(const std::string& chunkName, int chunkIndex);

    // Whether GDPR consent applies; false while the SDK has no answer.
    static bool RequireGDPR();
    static void WithdrawConsent();

    // Back to the state at application start (tests).
    static void Reset();

private:
    static inline bool sendEvents = true;
    static inline float interstitialAvailableTime = 0;
};
