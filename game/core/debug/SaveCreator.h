#pragma once
// An editor tool that writes the current progress as a ready-made debug save; in the game it
// does nothing.

#include "engine/assets/DataAsset.h"

class SaveCreator : public engine::DataAsset {
public:
    static constexpr const char* path = "Assets/Data/Debug/DebugSaves/";
    void SaveProgressToFile() {}
};
