#pragma once
// The root of a UI tree: what is drawn, in which order, and where.
//
// A screen-space overlay canvas (a root object) covers the screen: its RectTransform is set to
// the screen's pixel size divided by the scale factor, with the pivot in the middle of the
// screen, so its world units are screen pixels. The scale factor is `scaleFactor` with
// ConstantPixelSize, or with ScaleWithScreenSize the screen's size measured against the
// reference resolution by `screenMatchMode`: MatchWidthOrHeight blends the width and height
// ratios logarithmically by matchWidthOrHeight (0 width only, 1 height only); Expand takes the
// smaller ratio, so the whole reference area fits on the screen in every shape (portrait and
// landscape); Shrink the larger, so the reference area covers the screen. A world-space canvas
// keeps its authored RectTransform; pointers reach it through its `worldCamera`.
//
// Drawing order: root canvases by sortingOrder (then in the order they were enabled); within one,
// depth first in hierarchy order, parents before children. A canvas inside another draws as part
// of it; disabling it hides its subtree. Rebuild collects the graphics in that order with their
// world corners, canvas-group alpha and raycast blocking, and the clipping of rect masks.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CameraView.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class CanvasScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// A rectangle that clips: a rect mask's world corners, inside its own enclosing clip.
struct CanvasClip {
    std::array<Vector3, 4> corners;
    int parent = -1;
};

// One graphic in drawing order.
struct CanvasElement {
    Ref<Graphic> graphic;
    std::array<Vector3, 4> corners;  // world: bottom left, top left, top right, bottom right
    float alpha = 1;                 // of the canvas groups above it
    bool blocksRaycasts = true;      // every canvas group above it blocks raycasts
    bool interactable = true;        // every canvas group above it is interactable
    int clip = -1;                   // innermost clip (index into Clips()), -1 when none
};

class Canvas : public Behaviour {
public:
    // Gives the object a RectTransform when it has none.
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    // The camera that sees a world-space canvas (unset: the default world camera below).
    std::function<CameraView()> worldCamera;

    // Authored fields (the world camera is set in code).
    static constexpr auto Fields();  // listed in Canvas.cpp
    using FieldsInSource = void;

    RectTransform* rectTransform() const;
    // The scale factor in force for an overlay canvas (see above); 1 for a world-space canvas.
    float ScaleFactor() const;
    // No canvas above it.
    bool IsRootCanvas() const;
    // The outermost canvas this one draws in (itself for a root canvas).
    Canvas* RootCanvas() const;

    // Fits an overlay root canvas to the screen, then collects its elements (nothing for a
    // canvas inside another one: it is collected with its root).
    void Rebuild();
    const std::vector<CanvasElement>& Elements() const { return elements; }
    const std::vector<CanvasClip>& Clips() const { return clips; }

    // The enabled root canvases on active objects in drawing order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Rebuilds every root canvas.
    static void RebuildAll();

    // The camera pointers see a world-space canvas through: its own `worldCamera`, else the
    // default world camera; none when neither gives one (pointers do not reach it then).
    std::optional<CameraView> EventCamera() const;
    // The camera of every world-space canvas that has none of its own (the game's world camera);
    // an empty function, or one giving none, leaves them out of reach.
    static void SetDefaultWorldCamera(std::function<std::optional<CameraView>()> camera);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct GroupState {
        float alpha;
        bool interactable;
        bool blocksRaycasts;
    };
    void FitToScreen();
    void Collect(GameObject* go, GroupState state, int clip);

    GameObject* owner = nullptr;  // the object it was made on (kept for the destructor)

    std::vector<CanvasElement> elements;
    std::vector<CanvasClip> clips;
};

}  // namespace engine
