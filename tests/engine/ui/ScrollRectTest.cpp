#include "PointerLog.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

#include <cmath>
#include <string>
#include <vector>

using engine::Button;
using engine::InputEvent;
using engine::MovementType;
using engine::RectMask;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;
using uitest::DragLog;
using uitest::PointerLog;

namespace {

// A 600 x 400 horizontal scroll view at the screen's centre with 1800-unit-wide content whose
// left edge starts at the view's left edge, and a 100 x 100 tile with a button in the view's
// centre.
class ScrollRectTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Image* view = MakeImage("Scroll", MakeCanvas()->transform(), {0, 0}, {600, 400});
        view->gameObject()->AddComponent<RectMask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->vertical = false;
        view->gameObject()->AddComponent<DragLog>(&events);
        content = RectTransform::Create("Content", view->transform());
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({1800, 400});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        engine::Image* tile = MakeImage("Tile", content, {-600, 0}, {100, 100});
        button = tile->gameObject()->AddComponent<Button>();
        tile->gameObject()->AddComponent<PointerLog>(&events);
        clickToken = button->onClick.Subscribe([this] { ++clicks; });
    }

    void Touch(InputEvent e) {
        input.Push(e);
        Step();
    }
    float X() const { return content->AnchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    engine::Subscription clickToken;
    std::vector<std::string> events;
};

TEST_F(ScrollRectTest, ADragPastTheThresholdScrollsAndTakesThePressFromTheButton) {
    Touch(InputEvent::TouchDown(5, Screen(0, 0)));
    Touch(InputEvent::TouchMove(5, Screen(-5, 0)));  // below the 10-pixel threshold
    EXPECT_EQ(events, (std::vector<std::string>{"Tile.Enter", "Tile.Down"}));
    Touch(InputEvent::TouchMove(5, Screen(-60, 0)));  // the drag begins where the threshold was passed
    EXPECT_FLOAT_EQ(X(), 0);
    Touch(InputEvent::TouchMove(5, Screen(-160, 0)));
    EXPECT_FLOAT_EQ(X(), -100);
    Touch(InputEvent::TouchUp(5, Screen(-160, 0)));
    EXPECT_EQ(events, (std::vector<std::string>{"Tile.Enter", "Tile.Down", "Tile.Exit", "Scroll.BeginDrag@480",
                                                "Tile.Up", "Scroll.Drag@480", "Scroll.Drag@380",
                                                "Scroll.EndDrag@380"}));
    EXPECT_EQ(clicks, 0);

    // Released with speed: the content glides on, slowing down, and stops.
    const float released = X();
    const float speed = scroll->Velocity().x;
    EXPECT_LT(speed, -100);
    Step(5);
    EXPECT_LT(X(), released);
    EXPECT_GT(scroll->Velocity().x, speed);
    Step(400);
    EXPECT_FLOAT_EQ(scroll->Velocity().x, 0);
    const float stopped = X();
    Step();
    EXPECT_FLOAT_EQ(X(), stopped);

    // A short wobble is still a click.
    events.clear();
    content->SetAnchoredPosition({0, 0});
    Touch(InputEvent::TouchDown(6, Screen(0, 0)));
    Touch(InputEvent::TouchMove(6, Screen(6, 3)));
    Touch(InputEvent::TouchUp(6, Screen(6, 3)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Tile.Enter", "Tile.Down", "Tile.Up", "Tile.Click", "Tile.Exit"}));
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastTheEdgeAndSpringsBackClampedDoesNot) {
    Touch(InputEvent::TouchDown(1, Screen(-250, 150)));  // beside the tile
    Touch(InputEvent::TouchMove(1, Screen(-200, 150)));  // the drag begins here
    Touch(InputEvent::TouchMove(1, Screen(0, 150)));     // 200 past the left edge
    EXPECT_GT(X(), 0);
    EXPECT_LT(X(), 100);  // resisted
    Touch(InputEvent::TouchUp(1, Screen(0, 150)));
    Step(50);  // one second: back within the edge
    EXPECT_NEAR(X(), 0, 0.5f);

    scroll->movementType = MovementType::Clamped;
    Touch(InputEvent::TouchDown(2, Screen(-250, 150)));
    Touch(InputEvent::TouchMove(2, Screen(-200, 150)));
    Touch(InputEvent::TouchMove(2, Screen(0, 150)));
    EXPECT_FLOAT_EQ(X(), 0);
    Touch(InputEvent::TouchMove(2, Screen(-2000, 150)));  // past the right end: 1200 of travel
    EXPECT_NEAR(X(), -1200, 1e-3f);
    Touch(InputEvent::TouchUp(2, Screen(-2000, 150)));
}

}  // namespace
