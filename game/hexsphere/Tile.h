#pragma once
// One tile of a hex-sphere planet: a flat hexagon or pentagon facing away from the planet's
// centre (toward it on an inverted planet). It carries the tile's navigation data, its group and
// material, objects placed on it, and the mesh operations of the authoring tools: raising the
// tile into a prism with side walls (extrusion) and saving or restoring its mesh.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

class Hexsphere;

class Tile : public engine::Behaviour {
public:
    // Next tile number; counts over the program run.
    static inline int ID = 0;
    // Raised with the tile when a tile is clicked.
    static inline engine::Event<Tile*> OnTileClickedAction;
    // The first tile chosen by `pathfindingDrawDemo`.
    static inline engine::Ref<Tile> selectedTile;

    engine::Ref<Hexsphere> parentPlanet;
    std::vector<engine::Ref<Tile>> neighborTiles;
    bool navigable = true;
    int pathCost = 1;
    int GroupID = 0;
    int id = 0;
    engine::Ref<engine::Renderer> tileRenderer;
    float ExtrudedHeight = 0;
    bool isHexagon = false;
    bool IsInverted = false;
    std::vector<engine::Ref<engine::GameObject>> PlacedObjects;
    bool hasBeenExtruded = false;
    engine::Ref<engine::Material> TileMaterial;
    engine::Color HilightColor{0.2f, 0.2f, 0.2f, 0.5f};
    // Saved copy of the mesh.
    std::vector<engine::Vector3> Vertices;
    std::vector<engine::Vector2> UVs;
    std::vector<int> Triangles;

    // Takes the tile's renderer and the next tile number.
    void Initialize();
    int getID() const { return id; }

    // The centre of the renderer's world bounds (the tile's position without a renderer).
    engine::Vector3 center() const;
    engine::Vector3 centerRenderer() const { return center(); }
    // The middle of the tile's top face: its position raised along its up axis by the extruded
    // height times the planet's scale (lowered on an inverted planet).
    engine::Vector3 FaceCenter() const;
    // (latitude, longitude) in degrees on the planet: latitude 90 at the planet's up pole,
    // longitude the signed angle about the planet's up axis to its forward axis. (0, 0) without a
    // planet.
    engine::Vector2 GetCoordinates() const;

    // The mouse over the tile's collider: entering shows the demo's pointer on the top face,
    // leaving hides it, pressing raises the click event.
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerDown();
    // Two clicks of this drawing demo: the first tile is remembered, the second draws the path
    // between them with the planet's navigation manager.
    void pathfindingDrawDemo();

    // Puts the object on the top face, turned to the tile's up axis, as a child of the tile.
    void placeObject(engine::GameObject* obj);
    void DeleteLastPlacedObject();
    void DeletePlacedObjects();

    void SetExtrusionHeight(float height) { Extrude(height - ExtrudedHeight); }
    // Raises (or lowers) the top face by heightDelta times the planet's scale, away from the
    // planet's centre. The first extrusion turns the flat tile into a prism.
    void Extrude(float heightDelta);

    // The group, and the planet's material of that group for the tile's shape and state; a group
    // beyond the material array changes only the group.
    void SetGroupID(int groupId);
    // A material of the renderer's own, copied from the current one with the colour given.
    void SetColor(engine::Color col);
    void SetMaterial(engine::Material* mat);
    // On: a copy of `TileMaterial` brightened by `HilightColor`; off: `TileMaterial` again.
    void SetHighlight(bool hilighted);

    // The tiles reached from this one over neighbours of the same group (depth first, with a
    // stack), in visiting order, this tile first.
    std::vector<Tile*> GetConnectedGroup();

    void SaveMeshData();
    // Builds the mesh from the saved copy when the filter has none, then restores the collision.
    void RestoreMesh();
    // A mesh collider takes the filter's mesh.
    void RestoreCollision();

private:
    friend class Hexsphere;

    // Moves a point of the tile's own space along the planet's radius.
    engine::Vector3 Raise(engine::Vector3 localPoint, engine::Vector3 planetPosition, float offset) const;
    void GiveMeshToColliderAndFilter(engine::Mesh* mesh);

    // The mesh the tile was built with (or restored from its saved copy); the filter refers to it.
    std::unique_ptr<engine::Mesh> ownMesh;
};
