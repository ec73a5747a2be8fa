#pragma once
// Decides which level a level index stands for, and loads it into the game scene. A forced level
// of the debug profile comes first, then the remote fixed list, then the weighted groups that
// repeat in cycles (each group shuffled with a seed from the index, so the sequence is the same
// on every run). The level documents are parsed at every start of the game scene.
//
// The environment's steps (its start and the prop skins of a level) are reached through
// EnvironmentSteps, which the environment manager fills in; without them a level loads without
// prop skins.

#include "core/LevelInfo.h"
#include "core/LevelType.h"
#include "core/assets/LevelData.h"
#include "core/remote/DisabledGangData.h"
#include "core/remote/ManualLevels.h"
#include "core/remote/PlanetData.h"
#include "core/remote/RandomLevels.h"
#include "core/remote/RemoteLevels.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "world/level/Level.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class LevelManager : public engine::Behaviour {
public:
    // What loading asks of the environment manager.
    struct EnvironmentSteps {
        // EnvironmentManager.Initialize(), from the load sequence.
        std::function<void()> initialize;
        // EnvironmentManager.LoadLevelPropSkins(level, true), run to its end.
        std::function<engine::Routine(Level* level)> loadPropSkins;
        // EnvironmentManager.UnloadLevelPropSkins(level).
        std::function<void(Level* level)> unloadPropSkins;
    };
    static EnvironmentSteps& Environment();

    using LevelCallback = std::function<void(Level* level)>;

    static LevelManager* I();
    // -1 at application start; read and reset to -1 by the level when it places the player.
    static int& SpawnPointIndex() { return spawnPointIndex; }
    static void SetSpawnPointIndex(int index) { spawnPointIndex = index; }

    Level* CurrentLevel() const { return currentLevel.Get(); }
    Level* PreviousLevel() const { return previousLevel.Get(); }

    void Initialize();
    LevelData* GetLevelData(int levelIndex);
    engine::Routine LoadLevel(LevelData* levelData, bool activate, LevelCallback onLevelLoaded);
    engine::Routine LoadLevel(int levelIndex, bool activate, LevelCallback onLevelLoaded);

    static bool GetDebugLevel(const std::string& debugLevel, const std::vector<RemoteLevel>* remoteLevels,
                              LevelInfo& levelInfo);
    static bool GetManualLevel(int levelIndex, const std::vector<ManualLevel>* manualLevels,
                               const std::vector<RemoteLevel>* remoteLevels, LevelInfo& levelInfo);
    static bool GetRandomLevel(int levelIndex, const std::vector<RandomLevel>* randomLevels,
                               const std::vector<RemoteLevel>* remoteLevels, LevelInfo& levelInfo);
    static bool GetRemoteLevel(const std::string& levelKey, const std::vector<RemoteLevel>* remoteLevels,
                               LevelInfo& levelInfo);
    const std::vector<ConstructionStagesRemoteData>* GetConstructionStagesRemoteData(const std::string& planetKey) const;
    std::string GetLevelGangRemote(const std::string& planetKey) const;

    // The parsed documents; none until Initialize finds them.
    const std::optional<std::vector<RemoteLevel>>& RemoteLevels() const { return remoteLevels; }
    const std::optional<std::vector<ManualLevel>>& ManualLevels() const { return manualLevels; }
    const std::optional<std::vector<RandomLevel>>& RandomLevels() const { return randomLevels; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Routine LoadLevelSequence(engine::Ref<LevelManager> self, LevelData* levelData, bool activate,
                                             LevelCallback onLevelLoaded);
    static inline int spawnPointIndex = -1;

    engine::Ref<Level> currentLevel;
    engine::Ref<Level> previousLevel;
    std::optional<std::vector<RemoteLevel>> remoteLevels;
    std::optional<std::vector<ManualLevel>> manualLevels;
    std::optional<std::vector<RandomLevel>> randomLevels;
    std::optional<std::vector<LevelConstructionsRemoteData>> remoteLevelConstructionsData;
    std::optional<std::vector<RemoteDisabledGangs>> remoteDisabledGangsData;
};
