#pragma once
// The player's settings, saved in "/Settings.json": volumes, mutes, haptics and the graphics
// quality tier. A new record takes its defaults from the remote settings and the device's tier as
// they stand when it is made, so fields missing from the file take those values again.

#include "core/save/Save.h"
#include "core/save/SaveData.h"
#include "engine/io/RecordField.h"

#include <string>

class Save::SettingsSaveData : public Save::SaveData {
public:
    static constexpr std::string_view FILE_NAME = "/Settings.json";

    float musicVolume = 1;
    float soundVolume = 1;
    bool musicMuted = false;      // default: the remote audioMusicEnabled is 0
    bool soundMuted = false;      // default: the remote audioSoundEnabled is 0
    bool hapticsEnabled = true;   // default: the remote hapticsEnabled is not 0
    int qualityTierIndex = 0;     // default: the device's tier (0 low, 1 high)

    SettingsSaveData();

    // The base load, then haptics are switched to the loaded flag (also without a file).
    void Load() override;
    // Keeps every value but the quality tier, which becomes the device's tier, and writes.
    void Reset() override;

    static constexpr auto Fields();  // listed in SettingsSaveData.cpp
    using FieldsInSource = void;

protected:
    std::string ToText() const override;
    void ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) override;
    FieldCheck CheckFieldsIn(const engine::Json& document) const override;
};
