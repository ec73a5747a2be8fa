#pragma once
// The settings panel inside the settings screen: music and sound sliders with their mute toggles,
// the graphics quality toggle and the haptics toggle. Every change is written to the settings
// file at once and applied to the mixer, the quality tier or the haptics.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <vector>

class SettingsContent : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::GameObject> musicDisabledIcon;
    engine::Ref<engine::GameObject> musicEnabledIcon;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::GameObject> soundDisabledIcon;
    engine::Ref<engine::GameObject> soundEnabledIcon;
    engine::Ref<engine::GameObject> graphicsDisabledIcon;
    engine::Ref<engine::GameObject> graphicsEnabledIcon;
    engine::Ref<engine::GameObject> hapticsButton;
    engine::Ref<engine::GameObject> hapticsDisabledIcon;
    engine::Ref<engine::GameObject> hapticsEnabledIcon;
    engine::Ref<engine::Button> musicToggleButton;
    engine::Ref<engine::Button> soundToggleButton;
    engine::Ref<engine::Button> graphicsButton;

    void RefreshMusic();
    void RefreshSound();
    void ToggleMusic();
    void AdjustMusic(float volume) { AdjustMusic(volume, true); }
    void AdjustMusic(float volume, bool saveVolume);
    void ToggleSound();
    void AdjustSound(float volume) { AdjustSound(volume, true); }
    void AdjustSound(float volume, bool saveVolume);
    void ToggleGraphics();
    void ToggleHaptics();
    void WithdrawConsent();

    static constexpr auto Fields();  // listed in SettingsContent.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RefreshGraphicsIcons();
    void RefreshHapticsIcons();

    float lastSoundAdjustmentTime = 0;
    std::vector<engine::Subscription> bindings;
};
