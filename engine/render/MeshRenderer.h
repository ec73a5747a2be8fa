#pragma once
// Draws the mesh of the MeshFilter on its object, one material per sub-mesh.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}

protected:
    Bounds LocalBounds() const override;
};

}  // namespace engine
