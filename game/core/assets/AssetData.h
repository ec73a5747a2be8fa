#pragma once
// The game-wide catalogue (an authored data asset): the player's template and data, interface
// templates, biomes, collision-layer masks, and every tool, armor piece and environment, looked up
// by key (and tools and armor by type and level). `Initialize` builds the tables once per process
// and reads the remote tool and armor stats documents; `Setup` puts each tool's and armor piece's
// stats in force at every boot. Lookups change nothing and return null for an absent key or type.

#include "core/remote/RemoteArmorStats.h"
#include "core/remote/RemoteEntryIndex.h"
#include "core/remote/RemoteToolStats.h"
#include "engine/assets/DataAsset.h"
#include "engine/render/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "features/economy/ArmorData.h"
#include "features/economy/ArmorType.h"
#include "features/economy/ToolData.h"
#include "features/economy/ToolType.h"
#include "world/level/BiomesData.h"
#include "world/level/EnvironmentData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PawnData;
class RemoteGameConfig;
struct RemoteDocumentOverrides;

class AssetData : public engine::DataAsset {
public:
    // The named collision-layer masks (each a set of the 32 layers) that movement, interaction,
    // combat, gibs, rafts and pathfinding test colliders against.
    struct LayerMasks {
        std::int32_t gib = 0;
        std::int32_t interactable = 0;
        std::int32_t attackable = 0;
        std::int32_t pawn = 0;
        std::int32_t ground = 0;
        std::int32_t mountableFloor = 0;
        std::int32_t lava = 0;
        std::int32_t poison = 0;
        std::int32_t land = 0;
        std::int32_t water = 0;
        std::int32_t hill = 0;
        std::int32_t cave = 0;
        std::int32_t mountain = 0;
        std::int32_t mountainTop = 0;
        std::int32_t death = 0;
        std::int32_t swamp = 0;
        std::int32_t dungeon = 0;
        std::int32_t vehicle = 0;
        std::int32_t underwater = 0;

        static constexpr auto Fields();  // listed in AssetData.cpp
        using FieldsInSource = void;
    };

    // Authored.
    std::string defaultEnvironmentKey = "Default";
    engine::Ref<engine::Texture2D> defaultTexture;
    engine::Ref<engine::GameObject> playerPrefab;              // template of the player
    engine::Ref<engine::GameObject> moneyPrefab;               // money icon element of the interface
    engine::Ref<engine::GameObject> worldInfoPrefab;           // template of the text popup
    engine::Ref<engine::GameObject> worldInfoIconPopupPrefab;  // template of the popup with an icon
    engine::Ref<PawnData> playerData;
    engine::Ref<BiomesData> biomes;
    LayerMasks layers;
    std::vector<engine::Ref<ToolData>> tools;
    std::vector<engine::Ref<ArmorData>> armors;
    std::vector<engine::Ref<EnvironmentData>> environments;
    engine::AnimationCurve constructionResourceCurve;

    AssetData() = default;

    const std::string& DefaultEnvironmentKey() const { return defaultEnvironmentKey; }
    engine::Texture2D* DefaultTexture() const { return defaultTexture.Get(); }
    engine::GameObject* PlayerPrefab() const { return playerPrefab.Get(); }
    engine::GameObject* MoneyPrefab() const { return moneyPrefab.Get(); }
    engine::GameObject* WorldInfoPopupPrefab() const { return worldInfoPrefab.Get(); }
    engine::GameObject* WorldInfoIconPopupPrefab() const { return worldInfoIconPopupPrefab.Get(); }
    PawnData* PlayerData() const { return playerData.Get(); }
    BiomesData* Biomes() const { return biomes.Get(); }
    LayerMasks Layers() const { return layers; }
    const engine::AnimationCurve& ConstructionResourceCurve() const { return constructionResourceCurve; }

    // Once per process: the tables by key, and the tool and armor stats documents (the debug
    // profile's non-empty override text in place of the remote value).
    void Initialize(const RemoteGameConfig& remote, const RemoteDocumentOverrides& overrides);
    // At every boot: every tool and armor piece gets the first stats entry of its key, or none.
    void Setup();

    ToolData* GetToolData(std::string_view key) const;
    // Of the tools of the type whose level is not above `level`, the one of the highest level
    // (the first in `tools` among equals); null when there is none.
    ToolData* GetToolData(ToolType type, int level) const;
    // The tools named by the ';'-separated keys, in order (a key named twice comes twice); parts
    // that name no tool are skipped.
    std::vector<engine::Ref<ToolData>> GetToolsDataFromString(std::string_view toolsString) const;
    ArmorData* GetArmorData(std::string_view key) const;
    ArmorData* GetArmorData(ArmorType type, int level) const;
    EnvironmentData* GetEnvironment(std::string_view key) const;

    static constexpr auto Fields();  // listed in AssetData.cpp
    using FieldsInSource = void;

    const RemoteToolStats& RemoteToolStatsDocument() const { return remoteToolStats; }
    const RemoteArmorStats& RemoteArmorStatsDocument() const { return remoteArmorStats; }

private:
    StringTable<engine::Ref<ToolData>> toolHash;
    StringTable<engine::Ref<ArmorData>> armorHash;
    StringTable<engine::Ref<EnvironmentData>> environmentHash;
    RemoteToolStats remoteToolStats;
    RemoteArmorStats remoteArmorStats;
    RemoteEntryIndex<RemoteToolStatsData> toolStatsIndex;
    RemoteEntryIndex<RemoteArmorStatsData> armorStatsIndex;
};
