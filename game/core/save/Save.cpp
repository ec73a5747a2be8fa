#include "core/save/Save.h"

#include <utility>

namespace {

// The three slots, made together on first use and kept for the whole process.
struct Slots {
    Save::SettingsSaveData settings;
    Save::GameSaveData game;
    Save::ItemSaveData items;
};

Slots& TheSlots() {
    static Slots slots;
    return slots;
}

}  // namespace

Save::SettingsSaveData& Save::SettingsData() { return TheSlots().settings; }
Save::GameSaveData& Save::GameData() { return TheSlots().game; }
Save::ItemSaveData& Save::ItemData() { return TheSlots().items; }

void Save::SetSettingsData(SettingsSaveData record) { TheSlots().settings = std::move(record); }
void Save::SetGameData(GameSaveData record) { TheSlots().game = std::move(record); }
void Save::SetItemData(ItemSaveData record) { TheSlots().items = std::move(record); }
