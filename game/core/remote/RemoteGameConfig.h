#pragma once
// The remote game settings: a flat record of the values the publisher's server tunes the game
// with. Field names are the remote keys; the defaults below hold for every key the server does
// not deliver. Twelve strings hold whole JSON tuning documents (see RemoteDocument.h).

#include "engine/io/RecordField.h"

#include <string>

class RemoteGameConfig {
public:
    int debugPanelEnabled = 0;
    int audioMusicEnabled = 1;
    int audioSoundEnabled = 1;
    int hapticsEnabled = 1;
    int bannerEnabled = 0;
    int nonInteractionAdsEnabled = 0;
    int adBreakEnabled = 1;
    int graphicsDefaultSetting = 0;
    int graphicsTargetFrameRate = 0;
    float rateUsInterstitialBlock = 5;
    std::string progressionRemoteLevels = "{}";
    std::string progressionManualLevels = "{}";
    std::string progressionRandomLevels = "{}";
    std::string planetConstructionRequirements = "{}";
    std::string remoteResources = "{}";
    int refineriesSmartRewardSystem = 0;
    std::string remoteRefineries = "{}";
    std::string environmentSequence = "{}";
    std::string remoteDisabledGangs = "{}";
    std::string remotePawnsData = "{}";
    std::string remotePawnLootDrops = "{}";
    std::string remoteToolStatsData = "{}";
    std::string remoteArmorStatsData = "{}";
    float delayCompleteConstructionInterstitial = 0.5f;
    float delaySharkActivation = 4;  // delivered but not read by the game
    float delayBetweenNonInteractionAds = 300;
    float cooldownConstruct = 0.05f;
    int activeUIResourceCountOnCollapsed = 6;
    int activeUIJoystickEnabled = 1;
    float worldUIMaxRenderDistance = 3900;
    float worldUIMinRenderDistance = 2800;

    RemoteGameConfig() = default;
    virtual ~RemoteGameConfig() = default;
    RemoteGameConfig(const RemoteGameConfig&) = default;
    RemoteGameConfig& operator=(const RemoteGameConfig&) = default;

    // An integer switch is on only when it equals 1 (2 and -1 are off).
    static constexpr bool IsOn(int value) { return value == 1; }
    // The audio and haptics defaults of a new settings record are on unless the value is 0.
    static constexpr bool IsNotOff(int value) { return value != 0; }

    // The frame rate a quality tier is applied with: the remote value when above 0, else 60.
    int TargetFrameRate() const { return graphicsTargetFrameRate > 0 ? graphicsTargetFrameRate : 60; }

    static constexpr int KEY_COUNT = 31;

    static constexpr auto Fields() {
        using engine::Field;
        using C = RemoteGameConfig;
        return engine::FieldList(
            Field("debugPanelEnabled", &C::debugPanelEnabled), Field("audioMusicEnabled", &C::audioMusicEnabled),
            Field("audioSoundEnabled", &C::audioSoundEnabled), Field("hapticsEnabled", &C::hapticsEnabled),
            Field("bannerEnabled", &C::bannerEnabled), Field("nonInteractionAdsEnabled", &C::nonInteractionAdsEnabled),
            Field("adBreakEnabled", &C::adBreakEnabled), Field("graphicsDefaultSetting", &C::graphicsDefaultSetting),
            Field("graphicsTargetFrameRate", &C::graphicsTargetFrameRate),
            Field("rateUsInterstitialBlock", &C::rateUsInterstitialBlock),
            Field("progressionRemoteLevels", &C::progressionRemoteLevels),
            Field("progressionManualLevels", &C::progressionManualLevels),
            Field("progressionRandomLevels", &C::progressionRandomLevels),
            Field("planetConstructionRequirements", &C::planetConstructionRequirements),
            Field("remoteResources", &C::remoteResources),
            Field("refineriesSmartRewardSystem", &C::refineriesSmartRewardSystem),
            Field("remoteRefineries", &C::remoteRefineries), Field("environmentSequence", &C::environmentSequence),
            Field("remoteDisabledGangs", &C::remoteDisabledGangs), Field("remotePawnsData", &C::remotePawnsData),
            Field("remotePawnLootDrops", &C::remotePawnLootDrops), Field("remoteToolStatsData", &C::remoteToolStatsData),
            Field("remoteArmorStatsData", &C::remoteArmorStatsData),
            Field("delayCompleteConstructionInterstitial", &C::delayCompleteConstructionInterstitial),
            Field("delaySharkActivation", &C::delaySharkActivation),
            Field("delayBetweenNonInteractionAds", &C::delayBetweenNonInteractionAds),
            Field("cooldownConstruct", &C::cooldownConstruct),
            Field("activeUIResourceCountOnCollapsed", &C::activeUIResourceCountOnCollapsed),
            Field("activeUIJoystickEnabled", &C::activeUIJoystickEnabled),
            Field("worldUIMaxRenderDistance", &C::worldUIMaxRenderDistance),
            Field("worldUIMinRenderDistance", &C::worldUIMinRenderDistance));
    }
};
