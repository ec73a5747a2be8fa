/*
 * Turns the hierarchy under each root canvas into a flat list of elements with their corners,
 * alpha, pointer flags and clip. RebuildAll takes the enabled canvases, keeps the roots in sorting
 * order, fits the overlay ones to the screen and walks their objects; nested canvases add to their
 * root's list. The list is a snapshot, so later changes of layout or groups show only after the
 * next rebuild. Two shared tables support this: the enabled canvases, kept by OnEnable and
 * OnDisable, and a count of canvases per object, kept by the constructor and destructor.
 */
#include "engine/ui/Canvas.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

constexpr auto engine::Canvas::Fields() {
    return FieldList(Field("renderMode", &Canvas::renderMode), Field("sortingOrder", &Canvas::sortingOrder),
                     Field("scaleMode", &Canvas::scaleMode), Field("scaleFactor", &Canvas::scaleFactor),
                     Field("referenceResolution", &Canvas::referenceResolution),
                     Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight),
                     Field("screenMatchMode", &Canvas::screenMatchMode));
}

namespace engine {
namespace {

// The vector is never deleted, so a canvas disabled during program exit still finds it.
std::vector<Canvas*>& Running() {
    static auto* canvases = new std::vector<Canvas*>();  // in the order they were enabled
    return *canvases;
}

// How many canvases each object holds: the walks up a hierarchy ask it before they look among
// an object's components (most objects above a canvas hold none).
std::unordered_map<const GameObject*, int>& Holders() {
    static auto* holders = new std::unordered_map<const GameObject*, int>();
    return *holders;
}

bool HoldsCanvas(const GameObject* go) { return Holders().contains(go); }

// What the collection of a canvas's elements looks for among an object's components, by type.
enum class UiPart { Other, Graphic, Group, Mask, Canvas };

// Runs the dynamic casts once per concrete component type and remembers the answer under its
// type_info, so later rebuilds pay one lookup per component. Collect's static_casts rely on this
// answer.
UiPart PartOf(const Component* c) {
    static auto* kinds = new std::unordered_map<const std::type_info*, UiPart>();
    const std::type_info* type = &typeid(*c);
    if (auto found = kinds->find(type); found != kinds->end()) return found->second;
    UiPart part = UiPart::Other;
    if (dynamic_cast<const Graphic*>(c)) part = UiPart::Graphic;
    else if (dynamic_cast<const CanvasGroup*>(c)) part = UiPart::Group;
    else if (dynamic_cast<const RectMask*>(c)) part = UiPart::Mask;
    else if (dynamic_cast<const Canvas*>(c)) part = UiPart::Canvas;
    kinds->emplace(type, part);
    return part;
}

}  // namespace

Canvas::Canvas() : owner(gameObject()) {
    RectTransform::Ensure(owner);
    ++Holders()[owner];
}

Canvas::~Canvas() {
    auto& holders = Holders();
    // The entry goes when its count reaches zero, because HoldsCanvas tests only whether the key
    // is present.
    if (auto it = holders.find(owner); it != holders.end() && --it->second <= 0) holders.erase(it);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::OnEnable() { Running().push_back(this); }

void Canvas::OnDisable() {
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    elements.clear();
    clips.clear();
}

// Screen pixels per canvas unit. Settings or a screen size that can't give a ratio fall back to 1.
float Canvas::ScaleFactor() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    const Vector2 screen = ScreenSpace::ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float widthRatio = screen.x / referenceResolution.x, heightRatio = screen.y / referenceResolution.y;
    if (screenMatchMode == CanvasScreenMatchMode::Expand) return std::min(widthRatio, heightRatio);
    if (screenMatchMode == CanvasScreenMatchMode::Shrink) return std::max(widthRatio, heightRatio);
    // Blends the two ratios by their logarithms. With a 1920x1080 screen and a 960x1080 reference
    // the ratios are 2 and 1, so a match of 0.5 gives 2^0.5, about 1.41, where Expand gives 1 and
    // Shrink gives 2.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// Whether the canvas above is enabled plays no part: a canvas below a disabled one still isn't a
// root, so it isn't rebuilt on its own.
bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform()->Parent(); t; t = t->Parent())
        if (HoldsCanvas(t->gameObject()) && t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Goes on to the top of the hierarchy, so the last canvas found, the outermost, wins; with none
// above, it returns this one.
Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform()->Parent(); t; t = t->Parent())
        if (HoldsCanvas(t->gameObject()))
            if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

// Sizes the rectangle in canvas units and scales it back up to pixels: a 1920x1080 screen at scale
// 2 gives a size of 960x540, scale 2 and centre (960, 540). Scale, rotation and position are
// written only when they differ.
void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Vector2 screen = ScreenSpace::ScreenSize();
    const float s = ScaleFactor();
    rt->SetAnchorMin(Vector2::Zero());
    rt->SetAnchorMax(Vector2::Zero());
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({screen.x / s, screen.y / s});
    if (rt->LocalScale() != Vector3{s, s, s}) rt->SetLocalScale({s, s, s});
    if (rt->LocalRotation() != Quaternion::Identity()) rt->SetLocalRotation(Quaternion::Identity());
    const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    const Vector3 local = rt->LocalPosition();
    if (local.x != centre.x || local.y != centre.y || local.z != centre.z) rt->SetLocalPosition(centre);
}

void Canvas::Rebuild() {
    // Cleared before the early return, so an inactive or nested canvas ends up with empty lists
    // and not with stale ones.
    elements.clear();
    clips.clear();
    if (!IsActiveAndEnabled() || !IsRootCanvas()) return;
    // Must come before Collect, which copies world corners that depend on this fit.
    if (renderMode == RenderMode::ScreenSpaceOverlay) FitToScreen();
    Collect(gameObject(), GroupState{1, true, true}, -1);
}

// Adds this object's element, then those of its active children, so a parent precedes its
// descendants in the list. State and clip are passed by value: what a group or mask changes here
// reaches this object and its descendants but not its siblings.
void Canvas::Collect(GameObject* go, GroupState state, int clip) {
    Graphic* graphic = nullptr;
    const int n = go->ComponentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAtIndex(i);
        switch (PartOf(c)) {
            case UiPart::Graphic:
                // Only the first graphic counts. Its element is added after the loop, so a group
                // or mask placed later on the same object still applies to it.
                if (!graphic) graphic = static_cast<Graphic*>(c);
                break;
            case UiPart::Group: {
                auto* group = static_cast<CanvasGroup*>(c);
                if (!group->Enabled()) continue;
                // Alphas multiply down the hierarchy, so 0.5 inside 0.5 gives 0.25, and a flag
                // holds only if every group on the way agrees. Ignoring the parents starts afresh
                // from this group's own values.
                if (group->ignoreParentGroups)
                    state = {group->Alpha(), group->interactable, group->blocksRaycasts};
                else
                    state = {state.alpha * group->Alpha(), state.interactable && group->interactable,
                             state.blocksRaycasts && group->blocksRaycasts};
                break;
            }
            case UiPart::Mask: {
                auto* mask = static_cast<RectMask*>(c);
                if (!mask->Enabled()) continue;
                if (RectTransform* rt = mask->rectTransform()) {
                    // Each clip stores the index of the one enclosing it, -1 for none. A mask
                    // inside the first mask gets index 1 with parent 0, so following the parents
                    // finds all the clips that apply.
                    clips.push_back(CanvasClip{rt->GetWorldCorners(), clip});
                    clip = static_cast<int>(clips.size()) - 1;
                }
                break;
            }
            case UiPart::Canvas: {
                auto* nested = static_cast<Canvas*>(c);
                if (nested != this && !nested->Enabled()) return;  // a disabled canvas hides its subtree
                break;
            }
            case UiPart::Other:
                break;
        }
    }
    if (graphic && graphic->Enabled()) {
        if (RectTransform* rt = graphic->rectTransform()) {
            CanvasElement e;
            e.graphic = Ref<Graphic>(graphic);
            e.corners = rt->GetWorldCorners();
            e.alpha = state.alpha;
            e.blocksRaycasts = state.blocksRaycasts;
            e.interactable = state.interactable;
            e.clip = clip;
            elements.push_back(std::move(e));
        }
    }
    Transform* t = go->transform();
    const int children = t->ChildCount();
    for (int i = 0; i < children; ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // An inactive child is skipped with its whole subtree.
        if (child->ActiveSelf()) Collect(child, state, clip);
    }
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Running())
        if (c->IsRootCanvas()) roots.push_back(c);
    // The sort is stable, so equal orders keep the order of enabling: A and B at 0 and C at -1,
    // enabled in that sequence, come out as C, A, B.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::RebuildAll() {
    for (Canvas* c : RootCanvasesInDrawOrder()) c->Rebuild();
}

namespace {

std::function<std::optional<CameraView>()>& DefaultWorldCamera() {
    static std::function<std::optional<CameraView>()> camera;
    return camera;
}

}  // namespace

std::optional<CameraView> Canvas::EventCamera() const {
    // The canvas's own source wins over the shared default. If it is set but returns nothing, that
    // empty result stands and the default isn't tried.
    if (worldCamera) return worldCamera();
    if (DefaultWorldCamera()) return DefaultWorldCamera()();
    return std::nullopt;
}

void Canvas::SetDefaultWorldCamera(std::function<std::optional<CameraView>()> camera) {
    DefaultWorldCamera() = std::move(camera);
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Canvas)
