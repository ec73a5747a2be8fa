/*
 * Registers the start-up types in one pass: the managers and loading scene, the debug tools, and
 * the screens with their controls. RegisterGameTypes calls this after the world, pawn and feature
 * types. Only names are bound to types here; the fields are listed elsewhere, those of
 * GameplayScreen and Joystick in BootTypeFields.cpp.
 */
#include "core/BootTypes.h"

#include "engine/assets/TypeRegistration.h"

#include "core/ControlsManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/LoadingScene.h"
#include "core/assets/AssetManager.h"
#include "core/debug/DebugData.h"
#include "core/debug/DebugManager.h"
#include "core/debug/DebugPanel.h"
#include "core/debug/DebugResourceSetter.h"
#include "core/debug/DebugSave.h"
#include "core/debug/SaveCreator.h"
#include "core/remote/AdBreak.h"
#include "core/remote/RateUsCaller.h"
#include "presentation/ui/GameOverScreen.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/Joystick.h"
#include "presentation/ui/LevelCompleteScreen.h"
#include "presentation/ui/LoadingScreen.h"
#include "presentation/ui/MainMenuScreen.h"
#include "presentation/ui/PauseScreen.h"
#include "presentation/ui/RateUsScreen.h"
#include "presentation/ui/ResourceInventoryScreen.h"
#include "presentation/ui/SettingsContent.h"
#include "presentation/ui/SettingsScreen.h"

// Each type's field code is made in its own source file (QV_TYPE_FIELDS).
void RegisterBootTypes() {
    using engine::TypeRegistry;
    // The string is the name a document uses for the type. It does not follow a rename of the
    // class, so it should stay as it is while documents still contain it.
    TypeRegistry::Register<LoadingScene>("LoadingScene");
    TypeRegistry::Register<GameManager>("GameManager");
    TypeRegistry::Register<AssetManager>("AssetManager");
    TypeRegistry::Register<LevelManager>("LevelManager");
    TypeRegistry::Register<ControlsManager>("ControlsManager");
    TypeRegistry::Register<AdBreak>("AdBreak");
    TypeRegistry::Register<RateUsCaller>("RateUsCaller");
    // The debug types are registered without any build condition, so documents that name them can
    // be resolved in every build.
    TypeRegistry::Register<DebugManager>("DebugManager");
    TypeRegistry::Register<DebugPanel>("DebugPanel");
    TypeRegistry::Register<DebugData>("DebugData");
    TypeRegistry::Register<DebugSave>("DebugSave");
    TypeRegistry::Register<DebugResourceSetter>("DebugResourceSetter");
    TypeRegistry::Register<SaveCreator>("SaveCreator");
    // The UI root and its screens are separate entries, since each is a type that a document can
    // name by itself.
    TypeRegistry::Register<GameUI>("GameUI");
    TypeRegistry::Register<LoadingScreen>("LoadingScreen");
    TypeRegistry::Register<MainMenuScreen>("MainMenuScreen");
    TypeRegistry::Register<GameplayScreen>("GameplayScreen");
    TypeRegistry::Register<GameOverScreen>("GameOverScreen");
    TypeRegistry::Register<LevelCompleteScreen>("LevelCompleteScreen");
    TypeRegistry::Register<SettingsScreen>("SettingsScreen");
    TypeRegistry::Register<PauseScreen>("PauseScreen");
    TypeRegistry::Register<RateUsScreen>("RateUsScreen");
    TypeRegistry::Register<ResourceInventoryScreen>("ResourceInventoryScreen");
    TypeRegistry::Register<SettingsContent>("SettingsContent");
    // The joystick has its own entry besides the gameplay screen, whose joystick field is listed
    // with that screen's fields.
    TypeRegistry::Register<Joystick>("Joystick");
}
