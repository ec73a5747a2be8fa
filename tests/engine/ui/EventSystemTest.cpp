/*
 * Follows pointers from raw input to the objects that react to them. Hit tests list what lies
 * under a point, topmost first; on top of that come the questions whether a pointer is over the
 * UI, clicks, and enter and exit events. Tests queue input events and call Step to have them
 * handled, or ask for a raycast directly. The event system is one shared object that remembers
 * pointers between steps, so the order of moves within a test matters.
 */
#include "PointerLog.h"
#include "engine/math/MathExpect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastGraphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFixture.h"

#include <string>
#include <vector>

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::InputEvent;
using engine::RaycastResult;
using engine::RectMask;
using engine::Vector2;
using uitest::PointerLog;

namespace {

// Adds a way to list hits by name and a log that the PointerLog components of a test write to
// through a pointer.
class EventSystemTest : public uitest::UiTest {
protected:
    // Names of everything under a canvas position, topmost first.
    static std::vector<std::string> HitsAt(float x, float y) {
        // Hit tests work on the rebuilt canvases, so switches and transforms changed just before
        // the call need a rebuild to count.
        Canvas::RebuildAll();
        std::vector<RaycastResult> hits;
        EventSystem::Current().RaycastAll(Screen(x, y), hits);
        std::vector<std::string> names;
        for (const RaycastResult& h : hits) names.push_back(h.gameObject->name);
        return names;
    }
    using Names = std::vector<std::string>;
    std::vector<std::string> events;
};

TEST_F(EventSystemTest, HitTestsFollowDrawingOrderAndTheRaycastSwitches) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Back", canvas->transform(), {0, 0}, {600, 600});
    Image* front = MakeImage("Front", canvas->transform(), {100, 0}, {200, 200});
    // Front covers x = 0 to 200 and Back covers -300 to 300, so the first point lies in both and
    // the second in Back alone.
    EXPECT_EQ(HitsAt(100, 0), (Names{"Front", "Back"}));
    EXPECT_EQ(HitsAt(-200, 0), (Names{"Back"}));
    EXPECT_EQ(HitsAt(0, 400), (Names{}));
    EXPECT_EQ(HitsAt(-300, -300), (Names{"Back"}));  // the bottom-left edge is inside,
    EXPECT_EQ(HitsAt(300, 0), (Names{}));            // the right edge is not

    front->raycastTarget = false;
    EXPECT_EQ(HitsAt(100, 0), (Names{"Back"}));
    front->raycastTarget = true;
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(HitsAt(100, 0), (Names{"Back"}));
    group->blocksRaycasts = true;
    group->SetAlpha(0);  // invisible still catches pointers
    EXPECT_EQ(HitsAt(100, 0), (Names{"Front", "Back"}));

    // An element facing away from the viewer, or turned edge on, is not hit.
    front->transform()->SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(HitsAt(100, 0), (Names{"Back"}));
    front->transform()->SetLocalEulerAngles({0, 0, 45});  // a diamond: its corners reach 141 out
    // Measured from Front's centre, this point is (0, 130), and 0 + 130 is below 141. The next one
    // is (90, 90): it would be inside the unturned square, but 90 + 90 is beyond the diamond's
    // edge.
    EXPECT_EQ(HitsAt(100, 130), (Names{"Front", "Back"}));
    EXPECT_EQ(HitsAt(190, 90), (Names{"Back"}));

    // A mask clips what is below it.
    Image* view = MakeImage("View", canvas->transform(), {0, -500}, {200, 200});
    view->gameObject()->AddComponent<RectMask>();
    MakeImage("Wide", view->transform(), {0, 0}, {600, 100});
    // View spans x = -100 to 100 and Wide spans -300 to 300. At x = 250 Wide itself would be hit,
    // but the mask cuts it off; Back ends at y = -300 and does not reach down here.
    EXPECT_EQ(HitsAt(50, -500), (Names{"Wide", "View"}));
    EXPECT_EQ(HitsAt(250, -500), (Names{}));

    // A later canvas draws on top; a lower sorting order puts it below.
    Canvas* popup = MakeCanvas("Popup", 1);
    // Stretched over the whole popup, this catches pointers everywhere on the screen, so its place
    // in the list shows how the canvases are ordered.
    engine::RectTransform* shield = engine::RectTransform::Create("Shield", popup->transform());
    shield->SetAnchorMin({0, 0});
    shield->SetAnchorMax({1, 1});
    shield->SetSizeDelta({0, 0});
    shield->gameObject()->AddComponent<engine::RaycastGraphic>();
    EXPECT_EQ(HitsAt(-200, 0), (Names{"Shield", "Back"}));
    popup->sortingOrder = -1;
    EXPECT_EQ(HitsAt(-200, 0), (Names{"Back", "Shield"}));
    popup->SetEnabled(false);
    back->gameObject()->SetActive(false);
    EXPECT_EQ(HitsAt(-200, 0), (Names{}));
}

TEST_F(EventSystemTest, ATouchOverTheUiIsToldFromATouchOverTheWorld) {
    MakeImage("Button", MakeCanvas()->transform(), {0, 0}, {200, 100});
    EventSystem& es = EventSystem::Current();

    // 11 and 12 are the ids that come with the input events; queries use finger numbers, handed
    // out from 0 in the order of touching.
    input.Push(InputEvent::TouchDown(11, Screen(0, 0)));       // finger 0: on the button
    input.Push(InputEvent::TouchDown(12, Screen(0, 600)));     // finger 1: on the world
    Step();
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    EXPECT_FALSE(es.IsPointerOverGameObject(1));
    EXPECT_FALSE(es.IsPointerOverGameObject());  // no mouse
    input.Push(InputEvent::TouchMove(11, Screen(0, 300)));     // slides off the button
    input.Push(InputEvent::TouchMove(12, Screen(50, 20)));     // slides onto it
    Step();
    // The answer follows where the finger is now, not where it went down.
    EXPECT_FALSE(es.IsPointerOverGameObject(0));
    EXPECT_TRUE(es.IsPointerOverGameObject(1));
    input.Push(InputEvent::TouchUp(12, Screen(50, 20)));
    Step();
    EXPECT_FALSE(es.IsPointerOverGameObject(1));  // a lifted finger is over nothing
    EXPECT_EQ(es.GetPointerData(1), nullptr);
    input.Push(InputEvent::TouchUp(11, Screen(0, 300)));
    Step(2);

    // The mouse: hovering counts; the finger its button makes answers for it.
    input.mousePresent = true;
    input.Push(InputEvent::MouseMove(Screen(10, 10)));
    Step();
    EXPECT_TRUE(es.IsPointerOverGameObject());
    input.Push(InputEvent::MouseDown(Screen(10, 10)));
    Step();
    // Pressing the button also produces a touch, so code that asks by finger gets an answer from a
    // mouse as well.
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_TRUE(es.IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId));
    input.Push(InputEvent::MouseMove(Screen(400, 10)));
    Step();
    EXPECT_FALSE(es.IsPointerOverGameObject(0));
    EXPECT_FALSE(es.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AClickReachesTheButtonAboveWhateverWasHit) {
    Canvas* canvas = MakeCanvas();
    Image* face = MakeImage("Face", canvas->transform(), {0, 0}, {300, 100});
    auto* button = face->gameObject()->AddComponent<Button>();
    // The label covers the middle of the button and is what a tap there hits. It has no click
    // handler, so the search goes up to its parent.
    MakeImage("Label", face->transform(), {0, 0}, {100, 50});
    int clicks = 0;
    const auto token = button->onClick.Subscribe([&] { ++clicks; });

    // Press and release go into separate steps, so the press has been handled before the pointer
    // moves to the place of release.
    const auto tap = [&](Vector2 down, Vector2 up) {
        input.Push(InputEvent::TouchDown(1, down));
        Step();
        input.Push(InputEvent::TouchUp(1, up));
        Step(2);
    };
    tap(Screen(0, 0), Screen(0, 0));  // on the label, handled by the button above it
    EXPECT_EQ(clicks, 1);
    // x = 100 is outside the label, which ends at 50, but still on the face, which ends at 150.
    tap(Screen(100, 0), Screen(600, 0));  // released off the button
    EXPECT_EQ(clicks, 1);
    tap(Screen(600, 0), Screen(100, 0));  // pressed off it
    EXPECT_EQ(clicks, 1);

    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    tap(Screen(0, 0), Screen(0, 0));
    EXPECT_EQ(clicks, 1);
    // The first switch goes back on before the second goes off, so each is shown to block the
    // click by itself.
    group->interactable = true;
    button->interactable = false;
    tap(Screen(0, 0), Screen(0, 0));
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    tap(Screen(0, 0), Screen(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, EnterAndExitWalkUpToTheSharedParent) {
    Canvas* canvas = MakeCanvas();
    Image* p = MakeImage("P", canvas->transform(), {0, 0}, {800, 800});
    Image* a = MakeImage("A", p->transform(), {-200, 0}, {300, 300});
    Image* a1 = MakeImage("A1", a->transform(), {0, 0}, {100, 100});
    Image* b = MakeImage("B", p->transform(), {200, 0}, {300, 300});
    // Each object in the chain logs, so an event that reaches too many of them shows up as an
    // extra entry.
    for (Image* i : {p, a, a1, b}) i->gameObject()->AddComponent<PointerLog>(&events);

    input.mousePresent = true;
    // Empties the log before the move, so the returned copy holds just the events of this one
    // step.
    const auto moveTo = [&](float x, float y) {
        events.clear();
        input.Push(InputEvent::MouseMove(Screen(x, y)));
        Step();
        return events;
    };
    // A1 lies within A and A within P; entering starts at the innermost object and goes outwards.
    EXPECT_EQ(moveTo(-200, 0), (Names{"A1.Enter", "A.Enter", "P.Enter"}));
    EXPECT_EQ(moveTo(-120, 0), (Names{"A1.Exit"}));
    // P contains both A and B, so the walk stops there and P hears neither an exit nor an enter.
    EXPECT_EQ(moveTo(200, 0), (Names{"A.Exit", "B.Enter"}));
    EXPECT_EQ(moveTo(210, 0), (Names{}));
    // With nothing under the pointer, the exits come in the order in which the objects were
    // entered: P long before B.
    EXPECT_EQ(moveTo(0, 1000), (Names{"P.Exit", "B.Exit"}));

    // A press and release on A1 with the mouse: down, up and click on A1 (it handles them).
    moveTo(-200, 0);
    events.clear();
    input.Push(InputEvent::MouseDown(Screen(-200, 0)));
    input.Push(InputEvent::MouseUp(Screen(-200, 0)));
    Step(2);
    // A and P log as well, yet hear nothing: the first object that handles the press, release or
    // click keeps it.
    EXPECT_EQ(events, (Names{"A1.Down", "A1.Up", "A1.Click"}));

    // When the object under the pointer is destroyed, the pointer starts afresh from the next hit.
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(moveTo(-201, 0), (Names{"P.Exit", "P.Enter"}));
    EXPECT_EQ(moveTo(200, 0), (Names{"B.Enter"}));
}

TEST_F(EventSystemTest, HandlersMayDestroyObjectsAndResetTheSystemMidFrame) {
    Canvas* canvas = MakeCanvas();
    auto* a = MakeImage("A", canvas->transform(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Button>();
    auto* b = MakeImage("B", canvas->transform(), {200, 0}, {100, 100})->gameObject()->AddComponent<Button>();
    int clicksA = 0, clicksB = 0;
    const auto tokenB = b->onClick.Subscribe([&] { ++clicksB; });
    // Runs in the middle of the event system's own work: it destroys the other pressed button and
    // clears the pointer state while the second release is still waiting.
    const auto tokenA = a->onClick.Subscribe([&] {
        ++clicksA;
        engine::Object::DestroyImmediate(b->gameObject());
        EventSystem::Current().Reset();
    });
    input.Push(InputEvent::TouchDown(1, Screen(-200, 0)));
    input.Push(InputEvent::TouchDown(2, Screen(200, 0)));
    Step();
    // Both releases are queued before the step, so A's click handler runs before B's release could
    // become a click. B must then get no click, and the loop over pointers must survive the reset.
    input.Push(InputEvent::TouchUp(1, Screen(-200, 0)));
    input.Push(InputEvent::TouchUp(2, Screen(200, 0)));
    Step(2);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    // Afterwards pointers work as before.
    input.Push(InputEvent::TouchDown(3, Screen(-200, 0)));
    Step();
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));
}

}  // namespace
