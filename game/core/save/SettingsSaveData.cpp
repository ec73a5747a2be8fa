/*
 * Moves the settings between the record slot, which Save::SettingsData() reads, and JSON text,
 * using one field list for both directions. Parsed values go into a fresh record that is then
 * handed to the slot, so Load and Reset work on the slot and not on the object they are called on.
 * A new record first takes its defaults from SaveServices, and the file's values are laid over
 * them.
 */
#include "core/save/SettingsSaveData.h"

#include "core/remote/RemoteGameConfig.h"
#include "core/save/SaveServices.h"

constexpr auto Save::SettingsSaveData::Fields() {
    using engine::Field;
    using S = SettingsSaveData;
    return engine::FieldList(Field("musicVolume", &S::musicVolume), Field("soundVolume", &S::soundVolume),
                             Field("musicMuted", &S::musicMuted), Field("soundMuted", &S::soundMuted),
                             Field("hapticsEnabled", &S::hapticsEnabled),
                             Field("qualityTierIndex", &S::qualityTierIndex));
}

Save::SettingsSaveData::SettingsSaveData() : SaveData(FILE_NAME) {
    const RemoteGameConfig& remote = SaveServices::RemoteConfig();
    // An audioMusicEnabled of 0 gives musicMuted true, any other number false; the volumes keep
    // the 1 set in the class.
    musicMuted = remote.audioMusicEnabled == 0;
    soundMuted = remote.audioSoundEnabled == 0;
    hapticsEnabled = remote.hapticsEnabled != 0;
    qualityTierIndex = SaveServices::DeviceTier();
}

void Save::SettingsSaveData::Load() {
    SaveData::Load();
    SaveServices::ToggleHaptics(::Save::SettingsData().hapticsEnabled);
}

void Save::SettingsSaveData::Reset() {
    SettingsSaveData& settings = ::Save::SettingsData();
    settings.qualityTierIndex = SaveServices::DeviceTier();
    settings.Save();
}

void Save::SettingsSaveData::ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) {
    // Filled apart from the slot, so that a read that fails midway never leaves half-read settings
    // there.
    SettingsSaveData record;
    if (!ReadParsed(parsed, document, record)) {
        // Nothing to keep: the slot holds a default record for the reset that follows.
        ::Save::SetSettingsData(SettingsSaveData());
        throw std::runtime_error("Unable to read SettingsSaveData json");
    }
    ::Save::SetSettingsData(std::move(record));
}

std::string Save::SettingsSaveData::ToText() const { return engine::ToJson(*this); }

FieldCheck Save::SettingsSaveData::CheckFieldsIn(const engine::Json& document) const { return CheckFields<SettingsSaveData>(document); }
