/*
 * Forwards the game's ad, analytics and consent calls to the platform's SDK and keeps the little
 * state that gates them. Calls look the SDK up through Sdk() and fall back to a quiet default when
 * there is no platform. Events go through EventSdk, which applies the sending switch and writes
 * the log line; ads and consent ignore that switch. The interstitial cooldown is a single time
 * shared by all interstitial names, and it starts only when SetInterstitialCooldown is called, not
 * when an ad is shown.
 */
#include "core/remote/Remotes.h"

#include "core/assets/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

#include <utility>

namespace {

// A function-local static is built on first use, so the record exists even when another file's
// static initialiser asks for it.
TesmonGameConfig& CurrentConfig() {
    static TesmonGameConfig config;
    return config;
}

// Looked up again on each call and not cached, so a platform created or removed later is noticed.
engine::PublisherSdk* Sdk() {
    engine::Platform* platform = engine::Platform::I();
    return platform ? &platform->Sdk() : nullptr;
}

// The SDK to send an event to: only while sending is on. The log line goes with it.
template <class... Args>
engine::PublisherSdk* EventSdk(std::string_view format, Args&&... args) {
    // Tested before logging, so with sending off there is no log line either. With sending on, the
    // line is written even when there is no platform to receive the event.
    if (!Remotes::SendEvents()) return nullptr;
    if (Remotes::DEBUG_EVENTS) engine::Debug::LogFormat(format, std::forward<Args>(args)...);
    return Sdk();
}

}  // namespace

const TesmonGameConfig& Remotes::Config() { return CurrentConfig(); }

void Remotes::SetConfig(const TesmonGameConfig& config) {
    CurrentConfig() = config;
    // The asset manager is given the same record here, so replacing only one of the two would let
    // them disagree.
    AssetManager::RemoteConfig() = config;
}

bool Remotes::Initialized() {
    engine::PublisherSdk* sdk = Sdk();
    return sdk && sdk->Initialized();
}

void Remotes::SetInterstitialCooldown(float cooldown) {
    // At time 100 a cooldown of 30 gives 130: interstitials are held back below 130 and allowed
    // from exactly 130. A later call replaces the time, even with an earlier one.
    interstitialAvailableTime = engine::Time::UnscaledTime() + cooldown;
}

bool Remotes::InterstitialAvailable(const std::string& interstitial) {
    if (engine::Time::UnscaledTime() < interstitialAvailableTime) return false;
    engine::PublisherSdk* sdk = Sdk();
    return sdk && sdk->InterstitialAvailable(interstitial);
}

bool Remotes::ShowInterstitial(const std::string& interstitial, std::function<void()> onCloseCallback) {
    engine::PublisherSdk* sdk = Sdk();
    // A missing platform is treated like the cooldown: the callback runs before this returns, so
    // callers must be ready for it to fire inside the call.
    if (engine::Time::UnscaledTime() < interstitialAvailableTime || !sdk) {
        if (onCloseCallback) onCloseCallback();
        return false;
    }
    return sdk->ShowInterstitial(interstitial, std::move(onCloseCallback));
}

bool Remotes::RewardedAvailable(const std::string& rewarded) {
    engine::PublisherSdk* sdk = Sdk();
    return sdk && sdk->RewardedAvailable(rewarded);
}

void Remotes::ShowRewarded(const std::string& rewarded, std::function<void()> onSuccessCallback,
                           std::function<void()> onFailedCallback) {
    // Joins both callbacks into the single result function the SDK takes. Either may be empty, and
    // calling an empty std::function would throw, hence the checks.
    auto onResult = [onSuccessCallback = std::move(onSuccessCallback),
                     onFailedCallback = std::move(onFailedCallback)](bool earned) {
        if (earned) {
            if (onSuccessCallback) onSuccessCallback();
        } else if (onFailedCallback) {
            onFailedCallback();
        }
    };
    engine::PublisherSdk* sdk = Sdk();
    if (!sdk) {
        // Without a platform the failure callback runs at once, so the caller still gets an
        // answer.
        onResult(false);
        return;
    }
    sdk->ShowRewarded(rewarded, std::move(onResult));
}

void Remotes::TrackRateUs() {
    // The popup itself depends on the sending switch: with events off, it is not requested.
    if (auto* sdk = EventSdk("[Analytics] Rate Us shown")) sdk->ShowRatePopup();
}

void Remotes::TrackLevelStarted(int level) {
    if (auto* sdk = EventSdk("[Analytics] Level Started ({0})", level)) sdk->TrackLevelStarted(level);
}

void Remotes::TrackLevelFailed(int level, int score) {
    if (auto* sdk = EventSdk("[Analytics] Level Failed ({0}, {1})", level, score)) sdk->TrackLevelFailed(level, score);
}

void Remotes::TrackLevelCompleted(int level, int score) {
    if (auto* sdk = EventSdk("[Analytics] Level Completed ({0}, {1})", level, score))
        sdk->TrackLevelCompleted(level, score);
}

void Remotes::TrackStageStarted(int stage) {
    if (auto* sdk = EventSdk("[Analytics] Stage Started ({0})", stage)) sdk->TrackStageStarted(stage);
}

void Remotes::TrackStageFailed(int stage, int score) {
    if (auto* sdk = EventSdk("[Analytics] Stage Failed ({0}, {1})", stage, score)) sdk->TrackStageFailed(stage, score);
}

void Remotes::TrackStageCompleted(int stage, int score) {
    if (auto* sdk = EventSdk("[Analytics] Stage Completed ({0}, {1})", stage, score))
        sdk->TrackStageCompleted(stage, score);
}

void Remotes::TrackChunkStarted(const std::string& chunkName, int chunkIndex) {
    if (auto* sdk = EventSdk("[Analytics] Chunk Started ({0}, {1})", chunkName, chunkIndex))
        sdk->TrackChunkStarted(chunkName, chunkIndex);
}

void Remotes::TrackChunkFailed(const std::string& chunkName, int chunkIndex) {
    // Name and index reach only the log line; the SDK call takes neither, and the same holds for
    // completion below.
    if (auto* sdk = EventSdk("[Analytics] Chunk Failed ({0}, {1})", chunkName, chunkIndex)) sdk->TrackChunkFailed();
}

void Remotes::TrackChunkCompleted(const std::string& chunkName, int chunkIndex) {
    if (auto* sdk = EventSdk("[Analytics] Chunk Completed ({0}, {1})", chunkName, chunkIndex)) sdk->TrackChunkCompleted();
}

bool Remotes::RequireGDPR() {
    engine::PublisherSdk* sdk = Sdk();
    // The SDK's answer is optional; no answer and no platform both read as false.
    return sdk && sdk->GdprApplies().value_or(false);
}

void Remotes::WithdrawConsent() {
    if (engine::PublisherSdk* sdk = Sdk()) sdk->WithdrawConsent();
}

void Remotes::Reset() {
    sendEvents = true;
    interstitialAvailableTime = 0;
    DEBUG_EVENTS = false;
    // Back to the record's built-in defaults, not to values loaded from settings documents.
    CurrentConfig() = TesmonGameConfig();
}
