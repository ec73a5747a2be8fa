#pragma once
// The loaded scenes: the active one (where new objects go), others made beside it, and the
// scene of the objects kept across scene loads ("DontDestroyOnLoad"), which is never listed among
// the loaded scenes and never unloaded by a scene change.

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;

class SceneManager {
public:
    // A new empty scene (not made active). A name already loaded is refused: logged, null.
    static Scene* CreateScene(std::string name);
    // The scene new objects go to. When no scene is loaded, an empty one named "Untitled" is made.
    static Scene* GetActiveScene();
    // False (logged) for null, an unloaded scene or the kept scene.
    static bool SetActiveScene(Scene* scene);
    // Destroys the scene's objects at once and frees it. When it was active, the first other
    // loaded scene becomes active. The kept scene cannot be unloaded this way, and no scene while
    // one of its objects is being destroyed (logged).
    static void UnloadScene(Scene* scene);

    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);

    // The scene of the objects kept across scene loads (made when first needed).
    static Scene* KeptScene();
    // Moves a root object (with its subtree) to the end of another loaded scene's roots.
    static void MoveGameObjectToScene(GameObject* go, Scene* scene);

    // Unloads every scene, the kept one too (application shutdown, tests).
    static void UnloadAll();

private:
    // Destroys the scene's objects and frees it; false when it is not loaded, or when one of its
    // objects is being destroyed further up the call stack (logged: freeing it would pull the
    // scene from under that destruction).
    static bool UnloadNow(Scene* scene);
};

}  // namespace engine
