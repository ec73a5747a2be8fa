#pragma once
// Something a pawn can interact with. The pawn's actions call enter once when the pawn starts
// interacting, stay while it goes on, and exit when it stops or its list is cleared.

namespace engine {
class GameObject;
}
class Pawn;

class IInteractable {
public:
    virtual ~IInteractable() = default;

    // The interactable's own scene object.
    virtual engine::GameObject* SceneObject() const = 0;
    virtual void OnInteractionEnter(Pawn* pawn) = 0;
    virtual void OnInteractionStay(Pawn* pawn) = 0;
    virtual void OnInteractionExit(Pawn* pawn) = 0;
};
