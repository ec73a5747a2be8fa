#pragma once
// The one environment manager of the game scene. At start-up it picks the environment of the
// saved current level from the remote environment sequence (runs of levels, each with an
// environment key; the list repeats) and applies its fog and light; before a level is set up it
// loads the prop skins that the level's props need (the current environment's, falling back to
// the default environment's), and afterwards releases those of the previous level that the new
// one does not use.

#include "core/remote/EnvironmentSequence.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/render/Light.h"
#include "world/level/EnvironmentData.h"

#include <optional>
#include <string>
#include <vector>

class Level;

class EnvironmentManager : public engine::Behaviour {
public:
    using EnvironmentSequence = ::EnvironmentSequence;
    using EnvironmentSequenceData = ::EnvironmentSequenceData;

    engine::Ref<engine::Light> skylight;
    bool logMissingPropSkins = false;

    // The live manager; null when there is none.
    static EnvironmentManager* I();

    engine::Light* Skylight() const { return skylight.Get(); }
    bool LogMissingPropSkins() const { return logMissingPropSkins; }
    EnvironmentData* LevelCurrentEnvironmentData() const { return levelCurrentEnvironmentData.Get(); }
    // The key of the current environment, or the asset data's default key without one.
    std::string CurrentEnvironmentKey() const;
    const std::optional<std::vector<EnvironmentSequenceData>>& Sequence() const { return environmentSequence; }
    const std::vector<std::string>& ActivePropSkinKeys() const { return activePropSkinKeys; }

    // Chooses the current environment for the saved current level and applies it.
    void Initialize();
    // A routine: loads, one after the other, the skins of the keys of the level's props.
    engine::Routine LoadLevelPropSkins(engine::Ref<Level> level, bool updateProgressBar);
    // Releases the skins of a previous level's props whose keys this manager has not asked for.
    void UnloadLevelPropSkins(Level* level);

    // Fog distances of the render settings and the fog shader values.
    static void ApplyFog(float startDistance, float endDistance);
    // Index into the sequence of the entry that covers the level; none when no run of levels ever
    // reaches it (no positive length).
    static std::optional<std::size_t> SequenceEntryFor(const std::vector<EnvironmentSequenceData>& sequence, int level);

    static constexpr auto Fields();  // listed in EnvironmentManager.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<std::vector<EnvironmentSequenceData>> environmentSequence;
    std::vector<std::string> activePropSkinKeys;
    engine::Ref<EnvironmentData> levelCurrentEnvironmentData;
};
