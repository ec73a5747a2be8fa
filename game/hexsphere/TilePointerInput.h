#pragma once
// The mouse over a hex-sphere planet: each frame a ray from the camera through the mouse finds
// the tile under it. Entering a tile highlights it and shows the pointer there, leaving it
// clears both, and pressing the left button on it clicks it.

#include "hexsphere/Tile.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class TilePointerInput : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> viewCamera;
    engine::Ref<Tile> hovered;

    // The tile under a point of the screen (pixels from the bottom left), or none.
    Tile* TileAt(engine::Vector3 screenPoint) const;
    // Moves the hover to `tile` (none: off every tile) and clicks it when `pressed`.
    void Point(Tile* tile, bool pressed);

protected:
    void Update() override;
};
