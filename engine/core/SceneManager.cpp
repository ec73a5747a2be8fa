/*
 * Holds the loaded scenes in one process-wide State and decides which of them is active. Creating,
 * looking up and activating work on that list. Unloading goes through UnloadNow, which marks the
 * scene, moves the active pointer off it, destroys its objects and then frees it. Callbacks during
 * that destruction may call back in here, which is why the marking comes first and the scene is
 * looked up again before it is erased.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

// active is null or points into scenes, and owns nothing. kept stands outside the list, so counts
// and lookups by name or index pass it over.
struct State {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> kept;
    Scene* active = nullptr;
    int nextHandle = 1;
};

State& S() {
    static State* state = new State();  // outlives every static object
    return *state;
}

}  // namespace

Scene* SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name)) {
        Debug::LogErrorFormat("A scene named '{0}' is already loaded.", name);
        return nullptr;
    }
    State& s = S();
    // Plain new, since make_unique cannot reach the private constructor.
    s.scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), s.nextHandle++)));
    return s.scenes.back().get();
}

Scene* SceneManager::GetActiveScene() {
    State& s = S();
    if (!s.active) {
        for (auto& scene : s.scenes)
            if (scene->IsLoaded()) {
                s.active = scene.get();
                break;
            }
        // Cannot be refused as a duplicate: this point is reached with no loaded scene, and the
        // name check looks at loaded ones alone.
        if (!s.active) s.active = CreateScene("Untitled");
    }
    return s.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    State& s = S();
    // Compared by address, so a pointer that is not in the list is refused before it is read.
    const bool listed = std::any_of(s.scenes.begin(), s.scenes.end(), [scene](const auto& p) { return p.get() == scene; });
    if (!scene || !listed || !scene->IsLoaded()) {
        Debug::LogError("SetActiveScene needs a loaded scene.");
        return false;
    }
    s.active = scene;
    return true;
}

bool SceneManager::UnloadNow(Scene* scene) {
    State& s = S();
    const bool kept = scene == s.kept.get();
    auto listed = [&] {
        return std::find_if(s.scenes.begin(), s.scenes.end(), [scene](const auto& p) { return p.get() == scene; });
    };
    if ((!kept && listed() == s.scenes.end()) || !scene->IsLoaded()) return false;
    if (scene->HasObjectBeingDestroyed()) {
        // Freeing the scene now would pull it from under that destruction.
        Debug::LogErrorFormat("The scene '{0}' cannot be unloaded while one of its objects is being destroyed.",
                              scene->Name());
        return false;
    }
    // Set before anything is destroyed: callbacks that ask for the active scene then get another
    // one, and a nested unload of this scene returns false above.
    scene->loaded = false;
    if (s.active == scene) {
        s.active = nullptr;
        for (auto& other : s.scenes)
            if (other.get() != scene && other->IsLoaded()) {
                s.active = other.get();
                break;
            }
    }
    scene->DestroyAllObjects();
    // The list is searched again, as callbacks may have added or removed scenes and so invalidated
    // an earlier iterator.
    if (kept)
        s.kept.reset();
    else
        s.scenes.erase(listed());
    return true;
}

void SceneManager::UnloadScene(Scene* scene) {
    State& s = S();
    if (!scene) return;
    if (scene == s.kept.get()) {
        Debug::LogError("The scene of the objects kept across scene loads cannot be unloaded.");
        return;
    }
    UnloadNow(scene);
}

int SceneManager::SceneCount() { return static_cast<int>(S().scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    State& s = S();
    if (index < 0 || index >= static_cast<int>(s.scenes.size())) return nullptr;
    return s.scenes[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : S().scenes)
        if (scene->IsLoaded() && scene->Name() == name) return scene.get();
    return nullptr;
}

Scene* SceneManager::KeptScene() {
    State& s = S();
    if (!s.kept) s.kept.reset(new Scene("DontDestroyOnLoad", s.nextHandle++));
    return s.kept.get();
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
    if (!go || !scene || go->IsDestroyed() || !scene->IsLoaded()) {
        Debug::LogError("MoveGameObjectToScene needs a live object and a loaded scene.");
        return;
    }
    if (go->transform()->Parent()) {
        Debug::LogError("Only root objects can be moved to another scene.", go);
        return;
    }
    if (go->rootScene == scene) return;
    // From here owned is the object's sole owner until roots takes it; returning in between would
    // destroy it.
    std::unique_ptr<GameObject> owned = go->transform()->DetachFromOwner();
    go->rootScene = scene;
    scene->roots.push_back(std::move(owned));
}

void SceneManager::UnloadAll() {
    State& s = S();
    // Destruction callbacks may make new objects (and so a new scene): repeat while that happens.
    for (bool progress = true; progress && !s.scenes.empty();) {
        progress = false;
        // A copy of the pointers, as UnloadNow erases from scenes. One already freed by a callback
        // fails the list check there and is passed over. If all are refused, progress stays false
        // and the loop ends.
        std::vector<Scene*> scenes;
        for (auto& scene : s.scenes) scenes.push_back(scene.get());
        for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) progress |= UnloadNow(*it);
    }
    if (s.kept) UnloadNow(s.kept.get());
    s.active = nullptr;
}

}  // namespace engine
