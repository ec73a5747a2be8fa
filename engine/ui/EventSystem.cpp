/*
 * Runs a state machine for each pointer: Process rebuilds the canvases, then for the mouse and
 * each touch casts into the scene, keeps the foremost hit and feeds it to the press, move and drag
 * steps in that order. What one step or frame must remember for the next lives in that pointer's
 * PointerEventData. Handlers run in the middle of these steps and may destroy objects or ask for a
 * reset, so targets are held as Ref and looked up again after calls, and a reset waits until
 * Process has finished.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/ScreenSpace.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// In seconds of unscaled time, measured from one press to the next.
constexpr float DOUBLE_CLICK_TIME = 0.3f;

// The coordinates of `point` in the parallelogram of the corners (bottom left, top left, top
// right, bottom right): u along the bottom edge, v along the left edge. False when degenerate.
bool QuadCoordinates(const std::array<Vector3, 4>& corners, Vector3 point, float& u, float& v) {
    const Vector3 right = corners[3] - corners[0];
    const Vector3 up = corners[1] - corners[0];
    const Vector3 d = point - corners[0];
    // Solves d = u * right + v * up through dot products with both edges, which also works for
    // rotated or skewed quads and drops any part of d off the plane. With right (4,0,0), up
    // (0,2,0) and d (1,1,0): aa 16, bb 4, ab 0, det 64, da 4, db 2, so u is 16/64 = 0.25 and v is
    // 32/64 = 0.5.
    const float aa = Vector3::Dot(right, right), bb = Vector3::Dot(up, up), ab = Vector3::Dot(right, up);
    const float det = aa * bb - ab * ab;
    // A quad with no width or height has det 0 and can't be hit. Written as a negation so that a
    // NaN is refused too.
    if (!(det > 1e-12f)) return false;
    const float da = Vector3::Dot(d, right), db = Vector3::Dot(d, up);
    u = (da * bb - db * ab) / det;
    v = (db * aa - da * ab) / det;
    return true;
}

bool InsideQuad(const std::array<Vector3, 4>& corners, Vector3 point) {
    float u, v;
    // The upper bounds are exclusive, so a point on the edge shared by two adjoining quads belongs
    // to just one of them.
    return QuadCoordinates(corners, point, u, v) && u >= 0 && u < 1 && v >= 0 && v < 1;
}

// Where the ray meets the quad's plane from its front; inside the quad. `inFront` also refuses
// points behind the ray's origin.
bool HitQuad(const std::array<Vector3, 4>& corners, const Ray& ray, bool inFront, float& t, Vector3& point) {
    // Up cross right: for an unrotated quad this is up (0,1,0) cross right (1,0,0) = (0,0,-1), so
    // a ray travelling along +z meets the front.
    const Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[3] - corners[0]);
    const float facing = Vector3::Dot(ray.direction, normal);
    if (!(facing < 0)) return false;  // seen from behind, or edge on
    // The facing test has ruled out a zero divisor. t counts in lengths of ray.direction.
    t = Vector3::Dot(corners[0] - ray.origin, normal) / facing;
    if (inFront && t < 0) return false;
    point = ray.GetPoint(t);
    return InsideQuad(corners, point);
}

bool InsideClips(const std::vector<CanvasClip>& clips, int clip, Vector3 point) {
    // Every enclosing mask must contain the point, not just the innermost. A clip of -1 skips the
    // loop, so an unmasked graphic passes.
    for (int c = clip; c >= 0; c = clips[static_cast<std::size_t>(c)].parent)
        if (!InsideQuad(clips[static_cast<std::size_t>(c)].corners, point)) return false;
    return true;
}

bool Before(const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.overlay) {
        if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
        return a.depth > b.depth;
    }
    // Distance matters only between equal sorting orders: order 1 at distance 9 still comes before
    // order 0 at distance 2.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.depth > b.depth;
}

GameObject* ParentObject(GameObject* go) {
    Transform* parent = go->transform()->Parent();
    return parent ? parent->gameObject() : nullptr;
}

GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // Climbs from a, so the first match is the deepest shared ancestor. Objects in separate trees
    // give null, which makes the caller's walks run up to both roots.
    for (GameObject* o = a; o; o = ParentObject(o))
        if (b->transform()->IsChildOf(o->transform())) return o;
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() {
    static auto* system = new EventSystem();  // outlives every static object
    return *system;
}

void EventSystem::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Input::Install();
    // Allocated once and not deleted, so the subscription's destructor does not run at exit.
    static auto* member = new Subscription(
        Application::Join(FrameStage::Input, StagePlace::UiEvents, [] { EventSystem::Current().Process(); }));
    (void)member;
}

PointerEventData& EventSystem::Pointer(int id, bool& created) {
    for (auto& p : pointers)
        if (p->pointerId == id) {
            created = false;
            return *p;
        }
    created = true;
    // Each entry has its own heap allocation, so references handed out earlier survive growth of
    // the vector; only removing the pointer ends them.
    pointers.push_back(std::make_unique<PointerEventData>());
    pointers.back()->pointerId = id;
    return *pointers.back();
}

void EventSystem::RemovePointer(int id) {
    std::erase_if(pointers, [id](const auto& p) { return p->pointerId == id; });
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (const auto& p : pointers)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

void EventSystem::Reset() {
    if (processing) {
        resetPending = true;  // the pointers are in use further up the call stack
        return;
    }
    pointers.clear();
    resetPending = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    return IsPointerOverGameObject(PointerEventData::MOUSE_POINTER_ID);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    int id = pointerId;
    if (id >= 0)
        for (const Touch& t : Input::Touches())
            if (t.fingerId == id && t.fromMouse) id = PointerEventData::MOUSE_POINTER_ID;
    const PointerEventData* p = GetPointerData(id);
    // Answers from the hover state left by the last processing, without a new cast. An object
    // destroyed since then counts as not being there.
    return p && p->pointerEnter.Alive();
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    const std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    // Walks canvases and elements from last drawn to first, so hits that compare equal keep the
    // topmost first through the stable sort below.
    for (int r = static_cast<int>(roots.size()) - 1; r >= 0; --r) {
        const Canvas* canvas = roots[static_cast<std::size_t>(r)];
        const bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        std::optional<CameraView> camera;
        Ray ray;
        if (overlay) {
            ray = ScreenSpace::ScreenPointToRay(screenPosition, nullptr);
        } else {
            camera = canvas->EventCamera();
            if (!camera) continue;
            ray = camera->ScreenPointToRay(screenPosition, ScreenSpace::ScreenSize());
        }
        const auto& elements = canvas->Elements();
        for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
            const CanvasElement& e = elements[static_cast<std::size_t>(i)];
            if (!e.blocksRaycasts) continue;
            Graphic* g = e.graphic.Get();
            // Elements date from the last rebuild, so the graphic may have been destroyed or
            // disabled since.
            if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
            float t = 0;
            Vector3 point;
            // Only world-space canvases refuse hits behind the ray's origin; for an overlay the
            // sign of t is ignored.
            if (!HitQuad(e.corners, ray, !overlay, t, point) || !InsideClips(canvas->Clips(), e.clip, point)) continue;
            RaycastResult hit;
            hit.gameObject = Ref<GameObject>(g->gameObject());
            hit.source = RaycastSource::Graphic;
            hit.overlay = overlay;
            hit.sortingOrder = canvas->sortingOrder;
            hit.canvasRank = r;
            hit.depth = i;
            hit.distance = overlay ? 0 : t;
            hit.worldPosition = point;
            hit.screenPosition = screenPosition;
            hit.camera = camera;
            results.push_back(std::move(hit));
        }
    }
    for (const PhysicsRaycaster* raycaster : PhysicsRaycaster::Active()) {
        RaycastResult hit;
        if (raycaster->Raycast(screenPosition, hit)) results.push_back(std::move(hit));
    }
    std::stable_sort(results.begin(), results.end(), Before);
}

void EventSystem::Raycast(PointerEventData& p) const {
    RaycastAll(p.position, scratch);
    // With no hit the result is reset to an empty one, so the previous frame's object doesn't
    // linger as the current target.
    p.pointerCurrentRaycast = scratch.empty() ? RaycastResult{} : scratch.front();
    // Emptied at once so the buffer doesn't hold on to hits between casts; its capacity is reused.
    scratch.clear();
}

void EventSystem::Process() {
    if (processing) return;  // not from inside a handler
    processing = true;
    // Must come before any cast, which reads the corners, clips and group flags stored by the
    // rebuild.
    Canvas::RebuildAll();
    ProcessMouse();
    if (!resetPending) ProcessTouches();
    processing = false;
    // The processing flag has to be down by now, or Reset would only postpone itself again.
    if (resetPending) Reset();
}

void EventSystem::ProcessMouse() {
    constexpr int id = PointerEventData::MOUSE_POINTER_ID;
    if (!Input::MousePresent()) {
        // Handlers called from Release can't change this list: a nested Process returns at once
        // and Reset is deferred.
        for (auto& p : pointers)
            if (p->pointerId == id) Release(*p);
        RemovePointer(id);
        return;
    }
    bool created = false;
    PointerEventData& p = Pointer(id, created);
    const Vector3 mouse = Input::MousePosition();
    const Vector2 position{mouse.x, mouse.y};
    // Computed before the position is overwritten. A new pointer has no earlier position, so its
    // first delta is zero rather than a jump.
    p.delta = created ? Vector2::Zero() : position - p.position;
    p.position = position;
    Raycast(p);
    ProcessPress(p, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    ProcessMove(p);
    ProcessDrag(p);
}

void EventSystem::ProcessTouches() {
    const std::vector<Touch> touches = Input::Touches();  // a copy: handlers may reset input
    std::vector<int> seen;
    for (const Touch& t : touches) {
        // A handler of an earlier touch may have asked for a reset; the remaining touches then get
        // no events this frame.
        if (resetPending) return;
        if (t.fromMouse) continue;
        seen.push_back(t.fingerId);
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        bool created = false;
        PointerEventData& p = Pointer(t.fingerId, created);
        // Also zero on a new press, since a reused finger id could otherwise report the distance
        // between two separate touches.
        p.delta = created || pressed ? Vector2::Zero() : t.position - p.position;
        p.position = t.position;
        Raycast(p);
        ProcessPress(p, pressed, released, true);
        if (!released) {
            ProcessMove(p);
            ProcessDrag(p);
        } else {
            // Destroys the object p refers to, so p must not be used after this.
            RemovePointer(t.fingerId);
        }
    }
    // Fingers that vanished without a release (input was reset): released without a click.
    std::vector<int> gone;
    // Ids are gathered first because RemovePointer erases from the vector being walked. Finger ids
    // are zero or above, which leaves out the mouse.
    for (const auto& p : pointers)
        if (p->pointerId >= 0 && std::find(seen.begin(), seen.end(), p->pointerId) == seen.end())
            gone.push_back(p->pointerId);
    for (int id : gone) {
        for (auto& p : pointers)
            if (p->pointerId == id) Release(*p);
        RemovePointer(id);
    }
}

void EventSystem::ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch) {
    GameObject* current = p.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        p.eligibleForClick = true;
        p.delta = Vector2::Zero();
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        // A finger has no hover phase before it lands, so enter is delivered here, ahead of down.
        if (isTouch && p.pointerEnter != current) HandlePointerExitAndEnter(p, current);

        // Enter handlers may have destroyed the hit object, so the raw pointer is fetched again.
        current = p.pointerCurrentRaycast.gameObject.Get();
        Ref<GameObject> pressTarget = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            current, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
        // Without a down handler the click handler becomes the press target, so that the release
        // has something to match.
        if (!pressTarget) pressTarget = Ref<GameObject>(ExecuteEvents::GetEventHandler<IPointerClickHandler>(
                              p.pointerCurrentRaycast.gameObject.Get()));
        const float now = Time::UnscaledTime();
        // On one tracked pointer, presses of the same target at 1.0 and 1.2 give a count of 2;
        // another at 1.6 comes 0.4 after the last and starts again at 1.
        if (pressTarget && pressTarget == p.lastPress && now - p.clickTime < DOUBLE_CLICK_TIME)
            ++p.clickCount;
        else
            p.clickCount = 1;
        p.clickTime = now;
        p.pointerPress = pressTarget;
        // pointerPress is cleared on release, so this copy is what the next press is compared
        // with.
        if (pressTarget) p.lastPress = pressTarget;
        p.rawPointerPress = p.pointerCurrentRaycast.gameObject;
        // Searched from the object actually hit, so press and drag can have different owners: a
        // child with a click handler inside a parent with a drag handler gives the child the press
        // and the parent the drag.
        p.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(p.rawPointerPress.Get()));
        if (p.pointerDrag)
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                p.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
    // Not an else branch: when both flags are set, the press is completed first and then released
    // in the same call.
    if (released) {
        // Goes to the object that took the press, even when the pointer is now over something
        // else.
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        GameObject* clickHandler =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.gameObject.Get());
        if (p.pointerPress && p.pointerPress == clickHandler && p.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(p.pointerPress.Get(),
                                                         [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        // Sent only if the drag really began, and before the state is cleared, so the handler can
        // still see it. A press that never passed the threshold ends without it.
        if (p.pointerDrag && p.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
        p.dragging = false;
        p.pointerDrag = nullptr;
        // A lifted finger no longer points at anything, while the mouse goes on hovering.
        if (isTouch) HandlePointerExitAndEnter(p, nullptr);
    }
}

void EventSystem::ProcessMove(PointerEventData& p) { HandlePointerExitAndEnter(p, p.pointerCurrentRaycast.gameObject.Get()); }

void EventSystem::ProcessDrag(PointerEventData& p) {
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    if (!p.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6,7) gives 85 < 100
        // and waits, while (6,8) gives 100 and begins. A handler that cleared useDragThreshold
        // during the press makes the drag begin on the first move.
        if (p.useDragThreshold && (p.pressPosition - p.position).SqrMagnitude() < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // If one object owns both press and drag, the press is kept and can still become a click on
    // release. On later moves pointerPress is already null, so no second up is sent.
    if (p.pointerPress != p.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnterTarget) {
    // A destroyed pointerEnter reads as empty as well: its surviving ancestors get their exits
    // from the hovered list here, and those above the new target are entered again below.
    if (!newEnterTarget || !p.pointerEnter) {
        // Taken out of p first, so handlers see an empty list and can't disturb the one being
        // walked.
        const std::vector<Ref<GameObject>> leaving = std::move(p.hovered);
        p.hovered.clear();
        for (const Ref<GameObject>& h : leaving)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        if (!newEnterTarget) {
            p.pointerEnter = nullptr;
            return;
        }
    }
    if (p.pointerEnter == newEnterTarget) return;

    // Taken before any handler runs; by the time it is stored, the raw pointer might be stale.
    const Ref<GameObject> target(newEnterTarget);
    GameObject* common = FindCommonRoot(p.pointerEnter.Get(), newEnterTarget);
    std::vector<Ref<GameObject>> leaving, entering;
    // Both paths are recorded before the first call, since handlers may reparent or destroy
    // objects. Moving from C in A/B/C to D in A/D exits C then B and enters D; A hears nothing.
    for (GameObject* o = p.pointerEnter.Get(); o && o != common; o = ParentObject(o)) leaving.emplace_back(o);
    for (GameObject* o = newEnterTarget; o && o != common; o = ParentObject(o)) entering.emplace_back(o);
    const Ref<GameObject> commonRef(common);

    for (const Ref<GameObject>& o : leaving) {
        ExecuteEvents::Execute<IPointerExitHandler>(o.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        // Entries whose object has been destroyed are dropped along the way.
        std::erase_if(p.hovered, [&](const Ref<GameObject>& h) { return h == o || !h; });
    }
    // Set between the two loops, so exit handlers still see the old object and enter handlers the
    // new one.
    p.pointerEnter = target;
    for (const Ref<GameObject>& o : entering) {
        if (!o) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(o.Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
        p.hovered.push_back(o);
    }
}

// Ends a pointer that disappeared: up, end-drag and exits are sent, but no click. Both callers
// remove the pointer right afterwards.
void EventSystem::Release(PointerEventData& p) {
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    if (p.pointerDrag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.eligibleForClick = false;
    p.dragging = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    HandlePointerExitAndEnter(p, nullptr);
}

}  // namespace engine
