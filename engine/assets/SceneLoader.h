#pragma once
// Scenes by address: a scene document of the asset catalogue (see engine/assets/DocumentReader.h)
// becomes a loaded scene named after its address.
//
//     auto load = engine::SceneLoader::LoadSceneAsync("GameScene", engine::LoadSceneMode::Additive, false);
//     co_await engine::WaitUntil{[load] { return load.Progress() >= 0.9f; }};   // read, waiting
//     load.SetAllowSceneActivation(true);
//     co_await load;                                                              // built and awake
//
// A load advances once per frame (at the start of the frame): first the document is read and
// checked (progress 0.9), then, once activation is allowed, the scene is made. Single mode first
// unloads every loaded scene (not the scene of the objects kept across loads, see
// Object::DontDestroyOnLoad); additive mode leaves them and the active scene as they are. The
// scene's objects are built inactive, their fields read (references resolved, assets the
// document names loaded), and then the roots are activated in order, so Awake and OnEnable run
// with every field in place; Start runs before the first update. A single-mode load makes the new
// scene the active one, as does an additive load into an empty world.
//
// Loads activate in the order they were started: a load held by SetAllowSceneActivation(false)
// holds the loads started after it too. A load fails (logged, status Failed) when the address is
// not a scene of the manifest, when its document cannot be read, or when an additive load would
// make a second scene of a name already loaded. Scene documents are read again on every load.

#include "engine/assets/AsyncOperation.h"

#include <string_view>

namespace engine {

class Scene;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneLoadOperation : public AsyncOperation {
public:
    SceneLoadOperation() = default;

    bool AllowSceneActivation() const;
    // False holds the load at progress 0.9 once its document is read; true lets it finish.
    void SetAllowSceneActivation(bool allow) const;
    // The loaded scene once the load has succeeded; null before, after a failure, and once the
    // scene is unloaded.
    Scene* GetScene() const;

private:
    friend class SceneLoader;
    explicit SceneLoadOperation(std::shared_ptr<detail::AsyncState> s) : AsyncOperation(std::move(s)) {}
};

class SceneLoader {
public:
    static SceneLoadOperation LoadSceneAsync(std::string_view address, LoadSceneMode mode = LoadSceneMode::Single,
                                             bool activateOnLoad = true);

    // Unloads the scene next frame (its objects are destroyed with their callbacks, the assets its
    // document named are released). A null, unloaded or kept scene fails at once (logged).
    static AsyncOperation UnloadSceneAsync(Scene* scene);
    // The loaded scene of that name.
    static AsyncOperation UnloadSceneAsync(std::string_view name);

    // Loads started and not yet done.
    static int PendingLoads();
};

namespace detail {
// Drops the loads in flight and the assets held for loaded scenes (asset system shutdown).
void ShutdownSceneLoading();
}  // namespace detail

}  // namespace engine
