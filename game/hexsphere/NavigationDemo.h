#pragma once
// Connects tile clicks to the demo's unit: a click sends the unit along the path found from its
// tile to the clicked one by the first planet's navigation manager (ignored while it walks), and
// the orbit camera, when there is one, swings to look down on the destination.

#include "hexsphere/CameraController.h"
#include "hexsphere/MobileUnit.h"
#include "hexsphere/Tile.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class NavigationDemo : public engine::Behaviour {
public:
    engine::Ref<MobileUnit> Unit;
    // Follows the unit to where it walks (optional).
    engine::Ref<CameraController> cameraController;
    // Shows each path the unit is sent along with the navigation manager's line.
    bool drawPaths = false;

    void OnTileClicked(Tile* tile);

protected:
    void Start() override;

private:
    engine::Subscription clicked;
};
