#pragma once
// A unit on a hex-sphere planet that walks a tile path: from tile centre to tile centre along the
// sphere, facing its step with its up axis away from the planet. It always stands on a tile: when
// it starts without one it takes the planet's navigable tile nearest to it (the nearest of all
// when none is navigable).

#include "hexsphere/NavigationManager.h"
#include "hexsphere/Tile.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Hexsphere;

class MobileUnit : public engine::Behaviour {
public:
    engine::Ref<Hexsphere> parentPlanet;
    // Tiles per second.
    float moveSpeed = 2;
    engine::Ref<Tile> currentTile;
    bool moving = false;

    // Walks the path (top first: the tile the unit stands on); a one-tile path leaves it there.
    void moveOnPath(NavigationManager::Path path);
    // Puts the unit on the planet's navigable tile nearest to it (or on `tile` when given).
    void PlaceOnTile(Tile* tile = nullptr);

protected:
    void Start() override;
    // A walk cut short by disabling the unit leaves it idle where it stands.
    void OnDisable() override { moving = false; }

private:
    engine::Routine Walk(NavigationManager::Path path);
};
