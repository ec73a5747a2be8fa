#pragma once
// Writes a Model as a glTF 2.0 binary (.glb): one mesh per node that has geometry (POSITION,
// NORMAL, COLOR_0 as float RGBA, TEXCOORD_0 when present), one vertex-coloured material, the node
// hierarchy by name and one animation per clip (linear samplers). The same model gives the same
// bytes.

#include "Model.h"

#include <cstdint>
#include <vector>

namespace content {

std::vector<std::uint8_t> WriteGlb(const Model& model);

}  // namespace content
