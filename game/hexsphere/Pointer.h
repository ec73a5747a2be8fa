#pragma once
// The hover and selection marker of the tile-navigation demo: a spinning pointer sprite put on
// the hovered tile, turned to its up axis, and a selector sprite that can be left on a target
// (and follow an object). Its sprite shows the pointer's status unless a mode locks it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <array>
#include <cstdint>

enum class PointerStatus : std::int32_t { TILE = 0, SELECTED = 1, BUSY = 2, BUILD_OK = 3, BUILD_INVALID = 4, TARGETED = 5 };
enum class PointerMode : std::int32_t { NORMAL = 0, TARGETING = 1, BUILDING = 2 };

class Pointer : public engine::Behaviour {
public:
    static inline engine::Ref<Pointer> instance;

    engine::Ref<engine::Transform> planetTransform;
    engine::Ref<engine::Transform> ptr;
    engine::Ref<engine::Transform> selector;
    engine::Ref<engine::SpriteRenderer> ptrRenderer;
    engine::Ref<engine::SpriteRenderer> selectorRenderer;
    PointerStatus status = PointerStatus::TILE;
    PointerMode mode = PointerMode::NORMAL;
    engine::Ref<engine::Sprite> defaultPointer, selectedPointer, busyPointer, buildValidPtr, buildInvalidPtr, targetedPtr;
    // The sprites by status.
    std::array<engine::Ref<engine::Sprite>, 6> pointers;
    // Degrees per second.
    float spinSpeed = 25;
    bool showing = false;
    bool selecting = false;
    bool modeSet = false;
    engine::Ref<engine::Transform> selectedObj;

    // Shows the pointer at `target`, its up axis away from the planet (when there is one).
    void setPointer(PointerStatus s, engine::Vector3 target);
    void setPointer(PointerStatus s, engine::Vector3 target, engine::Vector3 norm);
    void setPointer(PointerStatus s, const engine::Transform* targetTransform);
    // Up axis along target - relativeTo, the local scale multiplied by scaleFactor.
    void setPointer(PointerStatus s, engine::Vector3 target, engine::Vector3 relativeTo, float scaleFactor);
    void unsetPointer();
    // Leaves the selector at `target`, up axis away from the world origin.
    void setSelected(PointerStatus s, engine::Vector3 target);
    // The same, then the selector follows `targetObj`.
    void setSelected(PointerStatus s, engine::Vector3 target, engine::Transform* targetObj);
    void setMode(PointerStatus s);
    void clearMode() { modeSet = false; }
    void Deselect();

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Place(engine::Vector3 target, engine::Vector3 up);
    void Shown(PointerStatus s);
    engine::Sprite* SpriteOf(PointerStatus s) const;
};
