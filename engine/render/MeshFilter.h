#pragma once
// Holds the mesh that the mesh renderer on the same object draws, by a weak handle (a freed mesh
// reads as null). mesh() gives the filter its own copy of the shared mesh, made at the first call
// and named "<name> Instance"; the filter owns it until a mesh is set again or the filter goes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    Mesh* SharedMesh() const { return shared.Get(); }
    void SetSharedMesh(Mesh* value) {
        if (copy && copy.get() != value) copy.reset();
        shared = Ref<Mesh>(value);
    }
    // The same as SetSharedMesh (a mesh the caller keeps).
    void SetMesh(Mesh* value) { SetSharedMesh(value); }

    // The filter's own copy (null when there is no mesh).
    Mesh* mesh() {
        Mesh* current = shared.Get();
        if (!current || copy.get() == current) return current;
        auto own = std::make_unique<Mesh>(*current);
        own->name += " Instance";
        shared = Ref<Mesh>(own.get());
        copy = std::move(own);
        return copy.get();
    }

    // Authored fields (documents name the mesh by address).
    static constexpr auto Fields();  // listed in MeshRenderer.cpp
    using FieldsInSource = void;

private:
    Ref<Mesh> shared;
    std::unique_ptr<Mesh> copy;
};

}  // namespace engine
