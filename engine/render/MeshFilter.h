#pragma once
// Holds the mesh that the mesh renderer on the same object draws. mesh() gives the filter its
// own copy of the shared mesh (made at the first call, kept until a shared mesh is set again).

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return shared; }
    void SetSharedMesh(std::shared_ptr<Mesh> value) {
        shared = std::move(value);
        owned = false;
    }

    // The filter's own copy (null when there is no mesh).
    std::shared_ptr<Mesh> mesh() {
        if (shared && !owned) {
            shared = std::make_shared<Mesh>(*shared);
            shared->name += " Instance";
            owned = true;
        }
        return shared;
    }
    void SetMesh(std::shared_ptr<Mesh> value) {
        shared = std::move(value);
        owned = shared != nullptr;
    }

private:
    std::shared_ptr<Mesh> shared;
    bool owned = false;
};

}  // namespace engine
