/*
 * Gathers the placement names as compile-time strings, so callers share one spelling and need no
 * instance. The prefix tells the two kinds apart: ad_interstitial_ and ad_rewarded_.
 */
#pragma once
// The ad placement names passed to the publisher SDK.

class AdConfig {
public:
    static constexpr const char* AD_INTERSTITIAL_IDLE = "ad_interstitial_idle";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_FAILED = "ad_interstitial_level_failed";
    // This name is also the beginning of the next one, so the two must be compared whole, not by
    // prefix.
    static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETED = "ad_interstitial_level_completed";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETED_NO_THANKS = "ad_interstitial_level_completed_no_thanks";
    static constexpr const char* AD_INTERSTITIAL_CONSTRUCTION_COMPLETED = "ad_interstitial_construction_completed";
    // AdBreak::Show uses this placement when it is given an empty name.
    static constexpr const char* AD_INTERSTITIAL_NON_INTERACTION = "ad_interstitial_non_interaction";
    // The rewarded names share the stem ad_rewarded_resources_ and differ in what follows it. They
    // are plain character pointers: compare their text, not their addresses.
    static constexpr const char* AD_REWARDED_RESOURCES_AXE_REFINERY = "ad_rewarded_resources_axe_refinery";
    static constexpr const char* AD_REWARDED_RESOURCES_PICKAXE_REFINERY = "ad_rewarded_resources_pickaxe_refinery";
    static constexpr const char* AD_REWARDED_RESOURCES_SWORD_REFINERY = "ad_rewarded_resources_sword_refinery";
    static constexpr const char* AD_REWARDED_RESOURCES_ROCK_REFINERY = "ad_rewarded_resources_rock_refinery";
    static constexpr const char* AD_REWARDED_RESOURCES_WOOD_REFINERY = "ad_rewarded_resources_wood_refinery";
    static constexpr const char* AD_REWARDED_RESOURCES_WOOL_REFINERY = "ad_rewarded_resources_wool_refinery";
    static constexpr const char* AD_REWARDED_RESOURCES_TRADER = "ad_rewarded_resources_trader";
    static constexpr const char* AD_REWARDED_RESOURCES_TAILOR = "ad_rewarded_resources_tailor";
    static constexpr const char* AD_REWARDED_RESOURCES_RAFT = "ad_rewarded_resources_raft";
    static constexpr const char* AD_REWARDED_RESOURCES_PICKUP = "ad_rewarded_resources_pickup";
};
