#pragma once
// The persistent sound manager as far as start-up, the screens and the scene restart need it:
// button clicks, the choice of audio listener, and the settings that carry the mixer's volume
// parameters and the volume curve. The game's other sounds come with the sound effects
// themselves. Lives across scene loads; a copy in a reloaded scene removes itself.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"

#include <memory>
#include <string>
#include <vector>

class SoundManagerSettings {
public:
    std::shared_ptr<engine::AudioMixer> masterMix;  // set by the audio set-up
    std::vector<engine::Ref<engine::AudioListener>> audioListeners;
    engine::Ref<engine::AudioSource> buttonsOut;
    std::string sounds = "SoundsVolume";
    std::string ui = "UIVolume";
    std::string music = "MusicVolume";
    engine::AnimationCurve volumeCurve;

    // Decibels on the mixer's music parameter; the sound and UI parameters.
    void AdjustMusicVolume(float volume);
    void AdjustSoundVolume(float volume);
    float MusicLevel() const { return musicLevel; }
    float SoundLevel() const { return soundLevel; }

    static constexpr auto Fields() {
        using engine::Field;
        using S = SoundManagerSettings;
        return engine::FieldList(Field("audioListeners", &S::audioListeners),
                                 Field("buttonsOut", &S::buttonsOut), Field("sounds", &S::sounds), Field("ui", &S::ui),
                                 Field("music", &S::music), Field("volumeCurve", &S::volumeCurve));
    }

private:
    float musicLevel = 0;
    float soundLevel = 0;
};

class SoundManager : public engine::Behaviour {
public:
    enum class ButtonType { Default = 0, TapToStart = 1, Select = 2, Back = 3, Settings = 4 };
    enum class ListenerConfiguration { System = 0, Player = 1 };

    SoundManagerSettings settings;
    std::vector<std::shared_ptr<const engine::AudioClip>> buttons;

    static SoundManager* I();

    void ButtonClick(ButtonType type);
    void AudioListener(ListenerConfiguration state);
    ListenerConfiguration Listener() const { return listener; }
    int ButtonClicks() const { return buttonClicks; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("settings", &SoundManager::settings),
                                 engine::Field("buttons", &SoundManager::buttons));
    }

protected:
    void Awake() override;

private:
    ListenerConfiguration listener = ListenerConfiguration::System;
    int buttonClicks = 0;
};
