#pragma once
// A ready-made save state of the debug profile: the JSON texts of a game record and an item
// record, loaded from the debug panel.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"

#include <string>

class DebugSave : public engine::DataAsset {
public:
    std::string gameDataString;
    std::string itemDataString;

    const std::string& GameDataString() const { return gameDataString; }
    void SetGameDataString(std::string text) { gameDataString = std::move(text); }
    const std::string& ItemDataString() const { return itemDataString; }
    void SetItemDataString(std::string text) { itemDataString = std::move(text); }

    static constexpr auto Fields();  // listed in DebugManager.cpp
    using FieldsInSource = void;
};
