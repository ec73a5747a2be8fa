// Touch controls: taps, swipes and holds through the engine's input, switching the input off and
// on, and the touch scheme steering the player and the joystick in a booted game.

#include "boot/BootFixture.h"
#include "core/ControlsManager.h"
#include "core/TouchControls.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "presentation/ui/GameplayScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {
namespace {

// Writes down what the manager forwards.
class RecordingControls : public ControlsBase {
public:
    // Borrowed from the fixture, so the vector has to outlive this recorder.
    std::vector<std::string>* log;
    explicit RecordingControls(std::vector<std::string>* out) : log(out) {}
    void Released() override { log->push_back("released"); }
    void Holding(TouchData&) override { log->push_back("hold"); }
    void OnReleased(TouchData&) override { log->push_back("up"); }
    void OnPressed(TouchData&) override { log->push_back("down"); }
    void OnTapped(TouchData&) override { log->push_back("tap"); }
    void OnSwiped(TouchData&, Direction4 direction) override {
        // The value of the enum is the index, so the table depends on Direction4 counting up,
        // right, down, left from 0. A new order there would log wrong names without failing to
        // compile.
        const char* names[] = {"swipe up", "swipe right", "swipe down", "swipe left"};
        log->push_back(names[static_cast<int>(direction)]);
    }
    void OnDestroy() override {}
};

class ControlsTest : public ::testing::Test {
protected:
    // A power of two, so frame times add up without rounding: 2 frames are exactly 0.03125 s and
    // 12 are 0.1875 s.
    static constexpr float DT = 1.0f / 64.0f;
    engine::ScriptedInputSource input;
    std::vector<std::string> log;
    ControlsManager* controls = nullptr;

    void SetUp() override {
        // The application and its input are reached through static calls, so state left by an
        // earlier test is cleared before this fixture's source goes in.
        engine::Application::Shutdown();
        engine::Input::SetSource(&input);
        engine::Input::Install();
        controls = engine::GameObject::Create("Controls")->AddComponent<ControlsManager>();
        // The manager takes ownership of the recorder; the tests see it only through the log.
        controls->SetControls(std::make_unique<RecordingControls>(&log));
    }
    void TearDown() override {
        engine::Application::Shutdown();
        // The source is a member of the fixture and dies with it, so the static input must not
        // keep its address.
        engine::Input::SetSource(nullptr);
    }
    static void Step(int frames = 1) { engine::Application::RunHeadless(frames, DT); }
    // Costs exactly one frame for each event, so the number of calls made while a finger is down
    // is also the time it is held.
    void Finger(engine::InputEvent event) {
        input.Push(event);
        Step();
    }
    // The entries after the press and its holds.
    std::vector<std::string> Tail() const {
        // Filters by text and not by position: the number of holds does not matter, but an
        // unexpected "released" stays in and fails the comparison.
        std::vector<std::string> tail;
        for (const std::string& entry : log)
            if (entry != "hold" && entry != "down") tail.push_back(entry);
        return tail;
    }
};

TEST_F(ControlsTest, AQuickShortReleaseIsATapALongerOneASwipeAndASlowOneNeither) {
    struct Case {
        // In pixels, from a press at x = 100, so 110 is a way of 10 and -200 one of 300 to the
        // left.
        float toX;
        int framesHeld;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {110, 2, {"up", "tap"}},           // 10 px of 1080 within 0.03 s
        {400, 2, {"up", "swipe right"}},   // 300 px
        {-200, 2, {"up", "swipe left"}},
        {110, 12, {"up"}},                 // 0.19 s: neither tap nor swipe
    };
    for (const Case& c : cases) {
        log.clear();
        Finger(engine::InputEvent::TouchDown(1, {100, 300}));
        // Starts at 1 because the press has used the first frame. With framesHeld 2 there is one
        // move and the lift comes 2 frames after the press; with 12 there are 11 moves and the
        // lift comes after 0.1875 s.
        for (int i = 1; i < c.framesHeld; ++i) Finger(engine::InputEvent::TouchMove(1, {c.toX, 300}));
        Finger(engine::InputEvent::TouchUp(1, {c.toX, 300}));
        // A frame without events parts this case from the press of the next one.
        Step();
        EXPECT_EQ(log.front(), "down");
        EXPECT_EQ(Tail(), c.expected) << "to " << c.toX << " after " << c.framesHeld << " frames";
    }
}

TEST_F(ControlsTest, SwipeDirectionsAtTheirBorders) {
    // Degrees, with 0 to the right and positive angles upward. The exact diagonals belong to the
    // vertical directions: 45 and 135 are up, -45 and -135 are down.
    EXPECT_EQ(ControlsManager::SwipeDirection(45), Direction4::Up);
    EXPECT_EQ(ControlsManager::SwipeDirection(-45), Direction4::Down);
    EXPECT_EQ(ControlsManager::SwipeDirection(135), Direction4::Up);
    EXPECT_EQ(ControlsManager::SwipeDirection(-135), Direction4::Down);
    EXPECT_EQ(ControlsManager::SwipeDirection(0), Direction4::Right);
    EXPECT_EQ(ControlsManager::SwipeDirection(180), Direction4::Left);
    // A real upward swipe (pixels grow upward).
    Finger(engine::InputEvent::TouchDown(2, {500, 500}));
    // No move comes in between, so the 400 px have to be measured from the press to the position
    // of the lift itself.
    Finger(engine::InputEvent::TouchUp(2, {500, 900}));
    EXPECT_EQ(Tail(), (std::vector<std::string>{"up", "swipe up"}));
}

TEST_F(ControlsTest, SwitchingOffReleasesAndTheInputStaysBlockedUntilEveryFingerIsLifted) {
    Finger(engine::InputEvent::TouchDown(1, {100, 300}));
    Finger(engine::InputEvent::TouchMove(1, {120, 300}));
    // The finger is still down, 20 px from its press and within the time of a tap. The release is
    // logged inside this call, without waiting for a frame.
    controls->Toggle(false);
    EXPECT_EQ(log.back(), "tap") << "the release is classified like a lift";
    EXPECT_TRUE(controls->Blocked());
    controls->Toggle(false);
    controls->Toggle(true);
    // Taken after both toggles, so the comparison covers only what the two moves add. Switching on
    // again does not lift the block by itself.
    const std::size_t before = log.size();
    Finger(engine::InputEvent::TouchMove(1, {140, 300}));
    Finger(engine::InputEvent::TouchMove(1, {160, 300}));
    EXPECT_EQ(log.size(), before) << "blocked while the finger stays down";
    Finger(engine::InputEvent::TouchUp(1, {160, 300}));
    Step();
    EXPECT_FALSE(controls->Blocked());
    Finger(engine::InputEvent::TouchDown(3, {100, 300}));
    EXPECT_EQ(log.back(), "down");
}

TEST_F(BootTest, HeldTouchesAndKeysSteerThePlayerAndAPressOnAButtonReleasesEverything) {
    StartToMainMenu();
    struct Move {
        engine::Vector3 direction;
        float speed;
    };
    std::vector<Move> moves;
    // Takes the place of the level's hook, so each steering call is recorded here with its
    // direction and speed.
    LevelLink::Current().movePlayer = [&moves](engine::Vector3 direction, engine::Vector3, float speed) {
        moves.push_back({direction, speed});
    };
    GameManager::I()->StartGame(0);
    // The controls come on some time after the start of the game, not within the call, so the
    // assert needs this wait.
    StepSeconds(1);
    ASSERT_TRUE(ControlsManager::I()->Enabled());
    Joystick* stick = GameUI::I()->GameplayScreen()->Joystick();
    auto& input = boot->Input();

    input.Push(engine::InputEvent::TouchDown(1, {540, 700}));
    Step();
    EXPECT_TRUE(stick->Active());
    input.Push(engine::InputEvent::TouchMove(1, {540.5f, 700}));  // 0.0005 screen widths
    Step();
    EXPECT_TRUE(moves.empty()) << "too short to move";
    ASSERT_TRUE(stick->knobRect && stick->backgroundRect);
    EXPECT_NE(stick->knobRect->AnchoredPosition().x, stick->backgroundRect->AnchoredPosition().x) << "the knob still follows";
    input.Push(engine::InputEvent::TouchMove(1, {640, 800}));
    Step();
    ASSERT_EQ(moves.size(), 1u);
    // The direction is the way from the press at (540, 700) in screen widths, on both axes: 100 /
    // 1080 is about 0.093. Height is divided by the width too, and up on the screen becomes z in
    // the world.
    EXPECT_NEAR(moves[0].direction.x, 100.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(moves[0].direction.z, 100.0f / 1080.0f, 1e-5f);
    EXPECT_EQ(moves[0].speed, 1.0f);
    input.Push(engine::InputEvent::TouchUp(1, {640, 800}));
    Step(2);

    // The pause button, top right: the press releases everything and the game pauses on its click.
    moves.clear();
    input.Push(engine::InputEvent::TouchDown(2, {980, 1820}));
    Step();
    // A way of 80 px across and 120 px down would steer after a press on free ground, so the empty
    // list shows that the block holds.
    input.Push(engine::InputEvent::TouchMove(2, {900, 1700}));
    Step();
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(ControlsManager::I()->Blocked());
    input.Push(engine::InputEvent::TouchUp(2, {900, 1700}));
    Step(2);

    // The lift has ended the block. A key gives a full 1 along z, where a finger gives its share
    // of the screen width.
    input.Push(engine::InputEvent::KeyDown(engine::KeyCode::W));
    Step();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().direction.z, 1.0f);
    EXPECT_EQ(moves.back().speed, 1.0f);
}

}  // namespace
}  // namespace qv::test
