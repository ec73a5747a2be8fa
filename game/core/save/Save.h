#pragma once
// The holder of the game's three saved records: the settings, the game progress and the items,
// each the image of one JSON file in the persistent data folder. Every record is reached only
// through SettingsData(), GameData() and ItemData().
//
// Loading and resetting replace a record's content whole, but each slot is one object for the whole
// process, so a reference to a record stays valid (and shows the new content after a load).
// Sub-records are held by shared pointers: one a caller keeps stays valid while its list changes
// (after a load it is no longer part of the record). Main thread only.
//
// Including this header gives every record type.

#include <string_view>

class Save {
public:
    class SaveData;
    class SettingsSaveData;
    class GameSaveData;
    class ItemSaveData;

    // The version stamped into the game file and the item file.
    static constexpr std::string_view GAME_SAVEDATA_SAVE_VERSION = "1.7.3";
    static constexpr std::string_view ITEM_SAVE_DATA_VERSION = "1.7.3";

    // The slots are filled with default records (nothing read) on first use.
    static SettingsSaveData& SettingsData();
    static GameSaveData& GameData();
    static ItemSaveData& ItemData();

    // Replace a slot's content with the record given (nothing is written).
    static void SetSettingsData(SettingsSaveData record);
    static void SetGameData(GameSaveData record);
    static void SetItemData(ItemSaveData record);
};

// Every record header includes this one first; SaveData.h then defines the base and includes the
// records, so whichever header comes first, each type is complete before the next needs it.
#include "core/save/SaveData.h"
