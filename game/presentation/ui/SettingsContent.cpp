/*
 * Turns slider drags and button presses into stored settings, then passes the result to the sound
 * mixer, the quality tier or the vibration and redraws the matching icons. Both audio channels
 * follow one path: a slider hands its value to the channel's Adjust method, while a mute toggle
 * first picks a value through ToggleTarget and then calls the same method. Volume and muted flag
 * are stored separately, so muting can keep the old level. Save::SettingsData is the shared state,
 * and handlers write it before the Refresh methods read it back.
 */
#include "presentation/ui/SettingsContent.h"

#include "engine/assets/TypeRegistry.h"

#include "core/GameManager.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "foundation/Vibration.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/ui/GameUI.h"

constexpr auto SettingsContent::Fields() {
    using engine::Field;
    using S = SettingsContent;
    return engine::FieldList(
        Field("musicSlider", &S::musicSlider), Field("musicDisabledIcon", &S::musicDisabledIcon),
        Field("musicEnabledIcon", &S::musicEnabledIcon), Field("soundSlider", &S::soundSlider),
        Field("soundDisabledIcon", &S::soundDisabledIcon), Field("soundEnabledIcon", &S::soundEnabledIcon),
        Field("graphicsDisabledIcon", &S::graphicsDisabledIcon), Field("graphicsEnabledIcon", &S::graphicsEnabledIcon),
        Field("hapticsButton", &S::hapticsButton), Field("hapticsDisabledIcon", &S::hapticsDisabledIcon),
        Field("hapticsEnabledIcon", &S::hapticsEnabledIcon), Field("musicToggleButton", &S::musicToggleButton),
        Field("soundToggleButton", &S::soundToggleButton), Field("graphicsButton", &S::graphicsButton));
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* o = object.Get()) o->SetActive(visible);
}

// Maps a slider position through the volume curve to the level the mixer gets; the settings keep
// the unmapped position, so the slider can be restored from them.
float CurveLevel(float volume) {
    SoundManager* sound = SoundManager::I();
    return sound ? sound->settings.volumeCurve.Evaluate(volume) : 0.0f;
}

// The slider at the volume, and the icon of on (above 0) or off.
void RefreshChannel(float volume, const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::GameObject>& enabled,
                    const engine::Ref<engine::GameObject>& disabled) {
    // A muted channel is drawn at 0. Notifying here would send that 0 back through the slider's
    // handler, which stores it and so loses the volume the mute is meant to keep.
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(volume);
    Show(enabled, volume > 0);
    Show(disabled, !(volume > 0));
}

// What a mute toggle sets: a muted channel turns on at its volume (0.2, stored, when that is 0
// or less); an audible one mutes and keeps its volume.
std::pair<float, bool> ToggleTarget(float volume, bool muted) {
    // The second value says whether to store the volume. Muting at 0.7 sends 0 unstored, so 0.7
    // survives in the settings, and the next toggle sends 0.7 back.
    if (!muted) return {0.0f, false};
    // Dragging the slider to 0 stores 0 as the volume; sending that back would leave the channel
    // muted, hence the audible fallback.
    if (volume <= 0) return {0.2f, true};
    return {volume, false};
}

void Feedback() {
    if (GameUI* ui = GameUI::I()) ui->ClickFeedback(SoundManager::ButtonType::Default, true);
}

}  // namespace

// The slider handlers use the one-argument Adjust overloads, so a drag stores its volume as well
// as applying it. The subscriptions are kept in bindings because their handlers capture this.
void SettingsContent::Awake() {
    if (engine::Slider* slider = musicSlider.Get())
        bindings.push_back(slider->onValueChanged.Subscribe([this](float v) { AdjustMusic(v); }));
    if (engine::Slider* slider = soundSlider.Get())
        bindings.push_back(slider->onValueChanged.Subscribe([this](float v) { AdjustSound(v); }));
    if (engine::Button* b = musicToggleButton.Get()) bindings.push_back(b->onClick.Subscribe([this] { ToggleMusic(); }));
    if (engine::Button* b = soundToggleButton.Get()) bindings.push_back(b->onClick.Subscribe([this] { ToggleSound(); }));
    if (engine::Button* b = graphicsButton.Get()) bindings.push_back(b->onClick.Subscribe([this] { ToggleGraphics(); }));
    if (engine::GameObject* haptics = hapticsButton.Get())
        if (auto* b = haptics->GetComponent<engine::Button>()) bindings.push_back(b->onClick.Subscribe([this] { ToggleHaptics(); }));
}

// Redraws everything from the stored settings each time the panel is enabled, so changes made
// while it was hidden show up. The haptics button appears only when the remote config value is
// exactly 1.
void SettingsContent::OnEnable() {
    Show(hapticsButton, Remotes::Config().hapticsEnabled == 1);
    RefreshMusic();
    RefreshSound();
    RefreshGraphicsIcons();
    RefreshHapticsIcons();
}

void SettingsContent::RefreshGraphicsIcons() {
    const int tier = Save::SettingsData().qualityTierIndex;
    Show(graphicsDisabledIcon, tier <= 0);
    Show(graphicsEnabledIcon, tier > 0);
}

void SettingsContent::RefreshHapticsIcons() {
    const bool enabled = Save::SettingsData().hapticsEnabled;
    Show(hapticsDisabledIcon, !enabled);
    Show(hapticsEnabledIcon, enabled);
}

void SettingsContent::RefreshMusic() {
    const auto& settings = Save::SettingsData();
    RefreshChannel(settings.musicMuted ? 0.0f : settings.musicVolume, musicSlider, musicEnabledIcon, musicDisabledIcon);
}

void SettingsContent::RefreshSound() {
    const auto& settings = Save::SettingsData();
    RefreshChannel(settings.soundMuted ? 0.0f : settings.soundVolume, soundSlider, soundEnabledIcon, soundDisabledIcon);
}

void SettingsContent::ToggleMusic() {
    const auto& settings = Save::SettingsData();
    const auto [volume, store] = ToggleTarget(settings.musicVolume, settings.musicMuted);
    AdjustMusic(volume, store);
    Feedback();
}

void SettingsContent::AdjustMusic(float volume, bool saveVolume) {
    auto& settings = Save::SettingsData();
    if (saveVolume) settings.musicVolume = volume;
    // The muted flag follows from the volume passed in, not from the stored one: 0 mutes even when
    // saveVolume is false, and a value above 0 unmutes.
    settings.musicMuted = volume <= 0;
    settings.Save();
    if (SoundManager* sound = SoundManager::I()) sound->settings.AdjustMusicVolume(CurveLevel(volume));
    RefreshMusic();
}

void SettingsContent::ToggleSound() {
    const auto& settings = Save::SettingsData();
    const auto [volume, store] = ToggleTarget(settings.soundVolume, settings.soundMuted);
    AdjustSound(volume, store);
    Feedback();
}

void SettingsContent::AdjustSound(float volume, bool saveVolume) {
    const float now = engine::Time::UnscaledTime();
    // Limits the click to about six a second, since a drag reports many values. After a click at
    // 10.0 s, a change at 10.1 is silent and one at 10.2 clicks again. Only the sound is limited;
    // each change is still stored and applied.
    if (lastSoundAdjustmentTime < now - 0.166f) {
        lastSoundAdjustmentTime = now;
        if (SoundManager* sound = SoundManager::I()) sound->ButtonClick(SoundManager::ButtonType::Select);
    }
    auto& settings = Save::SettingsData();
    if (saveVolume) settings.soundVolume = volume;
    settings.soundMuted = volume <= 0;
    settings.Save();
    if (SoundManager* sound = SoundManager::I()) sound->settings.AdjustSoundVolume(CurveLevel(volume));
    RefreshSound();
}

void SettingsContent::ToggleGraphics() {
    Feedback();
    auto& settings = Save::SettingsData();
    const int levels = static_cast<int>(engine::QualitySettings::Names().size());
    // Steps to the next tier and wraps to 0 after the last: with three tiers, 0, 1, 2, 0. An empty
    // tier list also gives 0. The icons only tell tier 0 from the higher ones.
    const int next = settings.qualityTierIndex + 1 < levels ? settings.qualityTierIndex + 1 : 0;
    settings.qualityTierIndex = next;
    settings.Save();
    RefreshGraphicsIcons();
    if (GameManager* manager = GameManager::I()) manager->ApplyQualityTier(next, false);
}

void SettingsContent::ToggleHaptics() {
    auto& settings = Save::SettingsData();
    settings.hapticsEnabled = !settings.hapticsEnabled;
    settings.Save();
    RefreshHapticsIcons();
    // Applied before the click feedback, so the feedback is requested under the new setting.
    Quorvane::Vibration::Toggle(settings.hapticsEnabled);
    Feedback();
}

void SettingsContent::WithdrawConsent() { Remotes::WithdrawConsent(); }

QV_TYPE_FIELDS(SettingsContent)
