#pragma once
// Holds the debug profile of the game scene and says whether the game runs in debug mode: a debug
// build, or the remote debugPanelEnabled set to 1. When it is created it hands the profile's
// document overrides to the catalogues.

#include "core/debug/DebugData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

class DebugManager : public engine::Behaviour {
public:
    engine::Ref<DebugData> debugProfile;  // authored

    static DebugManager* I();
    // The live manager's profile; null without one.
    static DebugData* Profile();
    static bool DebugMode();

    static constexpr auto Fields();  // listed in DebugManager.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
};
