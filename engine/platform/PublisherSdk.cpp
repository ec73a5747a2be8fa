/*
 * Completes initialisation by polling: Initialize only stores a due time, and the first Update to
 * reach it marks the SDK initialised and makes the ads ready. Update also hands the time on to the
 * ad service, so both depend on its being called regularly. The public Track methods each build a
 * small JSON record and pass it through one private Track, where withdrawn consent stops it before
 * the log.
 */
#include "engine/platform/PublisherSdk.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

PublisherSdk::PublisherSdk(const SdkSettings& sdkSettings, std::string analyticsFile)
    : settings(sdkSettings), ads(sdkSettings), analytics(std::move(analyticsFile)),
      gdprApplies(sdkSettings.gdprApplies) {}

void PublisherSdk::Initialize(const SdkConfiguration& configuration) {
    if (initializeCalled) {
        Debug::LogWarning("Publisher SDK: Initialize called again; ignored");
        return;
    }
    initializeCalled = true;
    applicationKey = configuration.applicationKey;
    if (applicationKey.empty()) Debug::LogWarning("Publisher SDK: initialising without an application key");
    // A NaN, infinite or negative delay counts as 0, so a bad setting can't keep the SDK from ever
    // initialising. With a delay of 0.5, a call at 12.0 s is due at 12.5 s.
    const double delay = std::isfinite(settings.initializeDelay) ? std::max(settings.initializeDelay, 0.0) : 0.0;
    initializeDue = static_cast<double>(Time::RealtimeSinceStartup()) + delay;
    Debug::Log("Publisher SDK: initialising");
}

// The time given must be on the clock of Time::RealtimeSinceStartup, because Initialize computed
// the due time from it. Readiness is set before ads.Update, so the ads see it in the same poll.
void PublisherSdk::Update(double now) {
    if (initializeCalled && !initialized && now >= initializeDue) {
        initialized = true;
        ads.SetReady(true);
        Debug::Log("Publisher SDK: initialised");
    }
    ads.Update(now);
}

void PublisherSdk::Update() { Update(static_cast<double>(Time::RealtimeSinceStartup())); }

void PublisherSdk::Track(std::string_view event, nlohmann::ordered_json fields) {
    if (consentWithdrawn) return;
    analytics.Record(event, fields);
}

void PublisherSdk::TrackLevelStarted(int level) { Track("level_started", {{"level", level}}); }
void PublisherSdk::TrackLevelFailed(int level, int score) { Track("level_failed", {{"level", level}, {"score", score}}); }
void PublisherSdk::TrackLevelCompleted(int level, int score) {
    Track("level_completed", {{"level", level}, {"score", score}});
}
void PublisherSdk::TrackStageStarted(int stage) { Track("stage_started", {{"stage", stage}}); }
void PublisherSdk::TrackStageFailed(int stage, int score) { Track("stage_failed", {{"stage", stage}, {"score", score}}); }
void PublisherSdk::TrackStageCompleted(int stage, int score) {
    Track("stage_completed", {{"stage", stage}, {"score", score}});
}
void PublisherSdk::TrackChunkStarted(std::string_view chunkName, int chunkIndex) {
    Track("chunk_started", {{"chunkName", std::string(chunkName)}, {"chunkIndex", chunkIndex}});
}
void PublisherSdk::TrackChunkFailed() { Track("chunk_failed", nlohmann::ordered_json::object()); }
void PublisherSdk::TrackChunkCompleted() { Track("chunk_completed", nlohmann::ordered_json::object()); }
void PublisherSdk::TrackItem(std::string_view itemKey) { Track("item", {{"item", std::string(itemKey)}}); }

// A call while the popup is still open is counted and tracked again, yet one CloseRatePopup closes
// it.
void PublisherSdk::ShowRatePopup() {
    ++ratePopupCount;
    ratePopupOpen = true;
    Debug::Log("Publisher SDK: rate-the-app popup");
    Track("rate_popup", nlohmann::ordered_json::object());
}

void PublisherSdk::WithdrawConsent() {
    // The event must go out before the flag is set, or Track would drop it; a repeated call
    // records nothing.
    if (!consentWithdrawn) Track("consent_withdrawn", nlohmann::ordered_json::object());
    consentWithdrawn = true;
    Debug::Log("Publisher SDK: GDPR consent withdrawn");
}

}  // namespace engine
