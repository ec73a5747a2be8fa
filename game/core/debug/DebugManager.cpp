#include "core/debug/DebugManager.h"

#include "core/assets/AssetManager.h"
#include "core/remote/Remotes.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

namespace {
engine::Ref<DebugManager>& Instance() {
    static engine::Ref<DebugManager> instance;
    return instance;
}
}  // namespace

DebugManager* DebugManager::I() { return Instance().Get(); }

DebugData* DebugManager::Profile() {
    DebugManager* manager = I();
    return manager ? manager->debugProfile.Get() : nullptr;
}

bool DebugManager::DebugMode() {
    engine::Platform* platform = engine::Platform::I();
    const bool debugBuild = platform && platform->App().IsDebugBuild();
    return debugBuild || Remotes::Config().debugPanelEnabled == 1;
}

void DebugManager::Awake() {
    if (DebugManager* current = I(); current && current != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
    if (DebugData* profile = debugProfile.Get()) AssetManager::DocumentOverrides() = profile->Overrides();
}

void DebugManager::OnDestroy() {
    if (I() == this) Instance() = nullptr;
}
