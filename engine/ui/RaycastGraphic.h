#pragma once
// A graphic that draws nothing but still catches pointers: an invisible touch area.

#include "engine/ui/Graphic.h"

namespace engine {

class RaycastGraphic : public Graphic {
public:
    RaycastGraphic() = default;
    bool DrawsGeometry() const override { return false; }

    static constexpr auto Fields() { return Graphic::Fields(); }
};

}  // namespace engine
