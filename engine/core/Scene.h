#pragma once
// A loaded scene: it owns its root game objects (and through them every object in it). Scenes
// are made and unloaded by the SceneManager; a pointer to a scene is void once it is unloaded.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int Handle() const { return handle; }
    // False while the scene is being unloaded.
    bool IsLoaded() const { return loaded; }

    int RootCount() const { return static_cast<int>(roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    Scene(std::string sceneName, int sceneHandle) : name(std::move(sceneName)), handle(sceneHandle) {}
    // Destroys every root object at once, last first (callbacks included).
    void DestroyAllObjects();
    bool HasObjectBeingDestroyed() const;

    std::string name;
    int handle;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
