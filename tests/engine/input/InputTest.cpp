/*
 * Checks how raw key, touch, mouse and wheel events become the state that game code asks for in
 * each frame. A test pushes events into the scripted source, runs one or more frames with Step and
 * then queries Input, so whatever is pushed between two steps counts as happening within one
 * frame. Input is shared static state, so the fixture attaches its own source and resets the mouse
 * simulation before each test and detaches the source afterwards. The last test uses script text
 * with frame numbers in place of pushed events.
 */
#include "engine/core/EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/MathExpect.h"

#include <stdexcept>

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::ScriptedInputSource;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using mathtest::Near;

namespace {

class InputTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        source.mousePresent = false;
        // The mouse test turns this off, and the setting is static, so it is put back here for
        // whichever test runs next.
        Input::SetSimulateMouseWithTouches(true);
        Input::SetSource(&source);
        Input::Install();
    }
    void TearDown() override {
        // The source is a member of the fixture and must not stay attached once the fixture is
        // gone.
        Input::SetSource(nullptr);
        EngineTest::TearDown();
    }

    // Finds a touch by its finger id, so the checks do not depend on the order of the list. Gives
    // null when no touch has that id, so the tests assert the touch count first.
    static const Touch* Finger(int fingerId) {
        for (const Touch& t : Input::Touches())
            if (t.fingerId == fingerId) return &t;
        return nullptr;
    }

    ScriptedInputSource source;
};

TEST_F(InputTest, KeysAreDownInTheirFirstFrameHeldUntilReleasedAndUpOnce) {
    source.Push(InputEvent::KeyDown(KeyCode::A));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    source.Push(InputEvent::KeyUp(KeyCode::A));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));

    // A press and release inside one frame: down in that frame, up in the next.
    source.Push(InputEvent::KeyDown(KeyCode::LeftShift));
    // Pushed before the next step, so both events fall into one frame. The release is held back by
    // a frame; otherwise code that polls once a frame could miss the press or see it start and end
    // together.
    source.Push(InputEvent::KeyUp(KeyCode::LeftShift));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftShift));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));

    // A repeated key-down while held is not a new press.
    source.Push(InputEvent::KeyDown(KeyCode::Escape));
    Step();
    source.Push(InputEvent::KeyDown(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesWithSmallReusedFingerIds) {
    // The ids in the events are large numbers from the source. Input hands out its own from 0
    // upwards, so 1001 becomes finger 0 and 2002 becomes finger 1.
    source.Push(InputEvent::TouchDown(1001, {10, 20}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(Near(t.position, {10, 20}));
    EXPECT_TRUE(Near(t.deltaPosition, {0, 0}));
    EXPECT_FALSE(t.fromMouse);

    Step();
    // No event came for this finger, so it stays listed and only its phase changes.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    source.Push(InputEvent::TouchMove(1001, {15, 18}));
    source.Push(InputEvent::TouchDown(2002, {300, 400}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Finger(0)->phase, TouchPhase::Moved);
    // Measured from the position in the frame before: 15 - 10 = 5 and 18 - 20 = -2.
    EXPECT_TRUE(Near(Finger(0)->deltaPosition, {5, -2}));
    EXPECT_EQ(Finger(1)->phase, TouchPhase::Began);

    source.Push(InputEvent::TouchUp(1001, {16, 18}));
    source.Push(InputEvent::TouchCancel(2002, {300, 400}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);  // listed in the frame they end
    EXPECT_EQ(Finger(0)->phase, TouchPhase::Ended);
    // The release can carry a last movement: from (15, 18) to (16, 18) gives (1, 0) in the frame
    // the touch ends.
    EXPECT_TRUE(Near(Finger(0)->deltaPosition, {1, 0}));
    EXPECT_EQ(Finger(1)->phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    // An index past the end throws, so callers have to check TouchCount first.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    // A tap shorter than a frame: began in one frame, ended in the next; the freed id is reused.
    source.Push(InputEvent::TouchDown(3003, {5, 5}));
    source.Push(InputEvent::TouchUp(3003, {5, 5}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Both earlier fingers are gone, so the new touch gets the lowest id, 0, again.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TheMouseActsAsAFingerWithoutDoubleInputFromTouches) {
    source.mousePresent = true;
    source.Push(InputEvent::MouseMove({50, 60}));
    Step();
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_EQ(Input::TouchCount(), 0);  // hovering is not a touch

    // Pressing the button starts the simulated touch. The same press is still reported as a mouse
    // button, so both ways of asking see it.
    source.Push(InputEvent::MouseDown({50, 60}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetTouch(0).fromMouse);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    source.Push(InputEvent::MouseMove({70, 60}));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Near(Input::GetTouch(0).deltaPosition, {20, 0}));
    source.Push(InputEvent::MouseUp({70, 60}));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);

    // A touch screen's finger, with the mouse events the system makes up from it: one touch.
    InputEvent fakeDown = InputEvent::MouseDown({200, 200});
    // Marks the event as made up from a touch. Without the mark the one finger would count twice,
    // as a touch and as a mouse.
    fakeDown.fromTouch = true;
    source.Push(InputEvent::TouchDown(77, {200, 200}));
    source.Push(fakeDown);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetTouch(0).fromMouse);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The marked event is ignored altogether: the mouse stays at (70, 60), where it was last
    // really moved, and does not jump to (200, 200).
    EXPECT_TRUE(Near(Vector2{Input::MousePosition().x, Input::MousePosition().y}, {70, 60}));

    // Without the simulation the mouse makes no touch.
    source.Push(InputEvent::TouchUp(77, {200, 200}));
    // Two frames: the touch is still listed as ended in the first and gone in the second. With one
    // step it would spoil the count of zero checked below.
    Step(2);
    Input::SetSimulateMouseWithTouches(false);
    source.Push(InputEvent::MouseDown({10, 10}));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AxesFollowArrowsAndLettersAndTheWheel) {
    source.Push(InputEvent::KeyDown(KeyCode::RightArrow));
    Step();  // 0.02 s per frame at 3 units per second
    // The raw value jumps straight to 1, while the smoothed one has moved by 0.02 * 3 = 0.06.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-5f);
    Step(20);
    // Twenty-one frames at 0.06 would make 1.26, so this also shows that the value stops at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

    // Reversing snaps through zero; both directions cancel in the raw value.
    source.Push(InputEvent::KeyDown(KeyCode::A));
    source.Push(InputEvent::KeyUp(KeyCode::RightArrow));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Starts again from zero and moves one step the other way. Without the snap it would be 1 -
    // 0.06 = 0.94.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-5f);
    source.Push(InputEvent::KeyDown(KeyCode::D));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    // With A and D both held the target is 0, and one step of 0.06 takes the value from -0.06
    // exactly there.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);  // falls back at 3 per second

    source.Push(InputEvent::KeyDown(KeyCode::W));
    source.Push(InputEvent::KeyDown(KeyCode::DownArrow));
    // W and the up arrow mean the same direction and count once: with the down arrow the sum is 0,
    // not 1, and after its release it is 1, not 2.
    source.Push(InputEvent::KeyDown(KeyCode::UpArrow));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    source.Push(InputEvent::KeyUp(KeyCode::DownArrow));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);

    source.Push(InputEvent::Wheel(-2));
    Step();
    // The axis gives a tenth of the wheel movement, while MouseScrollDelta gives it unscaled. Both
    // describe one frame, so the axis is back at 0 after the next step.
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), -0.2f, 1e-6f);
    EXPECT_TRUE(Near(Input::MouseScrollDelta(), {0, -2}));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
}

TEST_F(InputTest, AScriptDrivesTheFramesItNames) {
    std::string error;
    // The first line is valid, yet nothing may stay queued: a script is taken whole or not at all.
    // Errors name the line of the text, counted from 1, not the frame.
    EXPECT_FALSE(source.LoadScript("3 key_down A\n4 key_down Foo\n", &error));
    EXPECT_EQ(error, "line 2: unknown key 'Foo'");
    EXPECT_EQ(source.PendingCount(), 0);
    // A touch line needs three values after its name, and this one has two.
    EXPECT_FALSE(source.LoadScript("1 touch_down 4 10\n", &error));
    EXPECT_EQ(error, "line 1: a touch event takes id x y");

    // Comment lines and blank lines are skipped.
    ASSERT_TRUE(source.LoadScript("# a swipe and a key\n"
                                  "3 key_down Escape\n"
                                  "4 key_up Escape\n"
                                  "\n"
                                  "5 touch_down 9 100 100\n"
                                  "6 touch_move 9 160 100\n"
                                  "7 touch_up 9 160 100\n",
                                  &error))
        << error;
    std::vector<std::string> seen;
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<enginetest::Recorder>();
    watcher->recordUpdates = false;
    // Looks at the input from inside a component's update, as game code does, and notes the frame
    // number so that it can be compared with the script's.
    watcher->onUpdate = [&] {
        const std::string frame = std::to_string(engine::Time::FrameCount());
        if (Input::GetKeyDown(KeyCode::Escape)) seen.push_back(frame + " escape down");
        if (Input::GetKeyUp(KeyCode::Escape)) seen.push_back(frame + " escape up");
        for (const Touch& t : Input::Touches())
            seen.push_back(frame + " touch " + std::to_string(static_cast<int>(t.phase)) + " " +
                           std::to_string(static_cast<int>(t.position.x)));
    };
    // Runs one frame past the last scripted one, which shows that the ended touch is not reported
    // again.
    Step(8);
    // Phases are written as numbers, so this also depends on the order of TouchPhase: 0 is began,
    // 1 moved and 3 ended.
    EXPECT_EQ(seen, (std::vector<std::string>{"3 escape down", "4 escape up", "5 touch 0 100", "6 touch 1 160",
                                              "7 touch 3 160"}));
}

}  // namespace
