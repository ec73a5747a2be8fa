#pragma once
// Writes documents (see DocumentReader.h for the format) from objects built in code, so that
// content can be produced by programs as well as by hand:
//
//     GameObject* root = GameObject::Create("Crate");
//     root->AddComponent<Spinner>()->speed = 45;
//     std::string text = engine::DocumentWriter::WritePrefab(*root);
//     engine::File::WriteAllText("content/prefabs/Crate.json", text);   // and list it in the manifest
//
// Every object and component written gets an id (counting from 1, depth first), so references
// among them are written as {"id": n}; references to assets of the catalogue are written as
// their address; any other reference is written as null with a warning. Components whose type
// is not registered are left out with a warning. Keys are written in a fixed order; the output
// is indented with two spaces unless `pretty` is false.

#include <string>
#include <vector>

namespace engine {

class DataAsset;
class GameObject;
class Scene;

class DocumentWriter {
public:
    static std::string WritePrefab(const GameObject& root, bool pretty = true);
    static std::string WriteScene(const std::vector<GameObject*>& roots, bool pretty = true);
    static std::string WriteScene(const Scene& scene, bool pretty = true);
    static std::string WriteDataAsset(const DataAsset& asset, bool pretty = true);
};

}  // namespace engine
