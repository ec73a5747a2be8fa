// glTF binary models (.glb): read into meshes, materials, textures, clips and a template
// hierarchy, which is then destroyed.
#include "FuzzSupport.h"

#include "engine/assets/ModelAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    engine::GameObject* root = nullptr;
    std::string error;
    const auto model = engine::ModelAsset::Load(std::span(data, size), "fuzz", nullptr, root, error);
    engine::Application::Shutdown();
    return 0;
}
