/*
 * Claims the single debug manager, publishes its profile and answers whether debug features are
 * on. Awake must run before the catalogues read the document overrides, since it is what fills
 * them. The field lists of DebugSave and the registration of SaveCreator live here too.
 */
#include "core/debug/DebugManager.h"

#include "engine/assets/TypeRegistry.h"
#include "core/debug/DebugSave.h"
#include "core/debug/SaveCreator.h"

#include "core/assets/AssetManager.h"
#include "core/remote/Remotes.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "foundation/SingleInstance.h"

constexpr auto DebugManager::Fields() { return engine::FieldList(engine::Field("debugProfile", &DebugManager::debugProfile)); }

constexpr auto DebugSave::Fields() {
    return engine::FieldList(engine::Field("gameDataString", &DebugSave::gameDataString),
                             engine::Field("itemDataString", &DebugSave::itemDataString));
}

DebugManager* DebugManager::I() { return SingleInstance<DebugManager>::Get(); }

// Null also when the manager has no profile assigned, so callers must check the result.
DebugData* DebugManager::Profile() {
    DebugManager* manager = I();
    return manager ? manager->debugProfile.Get() : nullptr;
}

// Without a platform the build counts as non-debug and the remote value decides alone; only
// exactly 1 switches it on.
bool DebugManager::DebugMode() {
    engine::Platform* platform = engine::Platform::I();
    const bool debugBuild = platform && platform->App().IsDebugBuild();
    return debugBuild || Remotes::Config().debugPanelEnabled == 1;
}

// A manager that fails the claim returns first, so its profile cannot replace the overrides
// already set.
void DebugManager::Awake() {
    if (!SingleInstance<DebugManager>::Claim(this)) return;
    if (DebugData* profile = debugProfile.Get()) AssetManager::DocumentOverrides() = profile->Overrides();
}


QV_TYPE_FIELDS(DebugManager)
QV_TYPE_FIELDS(DebugSave)
QV_TYPE_FIELDS(SaveCreator)
