// The recorder notes what is held in each frame, so that a replay of its lines gives the game the
// same presses and releases in the same frames.
#include "engine/core/Application.h"
#include "engine/core/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInputSource.h"

#include <sstream>
#include <string>
#include <vector>

using engine::InputEvent;
using engine::KeyCode;
using engine::Vector2;

namespace {

// Puts the recorder between the engine and the script: Input reads from the recorder, which is
// built on the script, so events pushed into the script show up in the recorded text.
class InputRecorderTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::SetSource(&recorder);
        engine::Input::Install();
    }
    void TearDown() override {
        // Input holds the address of the recorder, a member of this fixture, so it is detached
        // before the fixture is destroyed.
        engine::Input::SetSource(nullptr);
        EngineTest::TearDown();
    }

    // Splits the recording at line ends. A line break at the very end adds no empty entry, so the
    // entries can be compared one to one with frames.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(recorder.Text());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Declared before the recorder, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    engine::ScriptedInputSource script;
    engine::InputRecorder recorder{script};
};

TEST_F(InputRecorderTest, EachFrameSaysWhatIsHeldAndTapsWithinAFrameAreKept) {
    struct Case {
        int frame;
        InputEvent event;
    };
    const std::vector<Case> script_ = {
        {2, InputEvent::KeyDown(KeyCode::LeftArrow)},
        {4, InputEvent::KeyUp(KeyCode::LeftArrow)},
        {4, InputEvent::TouchDown(3, Vector2{100, 200})},
        {5, InputEvent::TouchMove(3, Vector2{120, 200})},
        {6, InputEvent::TouchUp(3, Vector2{120, 200})},
        // Pressed and let go within frame 7: held in 7, let go in 8.
        {7, InputEvent::KeyDown(KeyCode::Space)},
        {7, InputEvent::KeyUp(KeyCode::Space)},
        {7, InputEvent::TouchDown(4, Vector2{5, 6})},
        {7, InputEvent::TouchUp(4, Vector2{5, 6})},
        {9, InputEvent::MouseMove(Vector2{30, 40})},
        {10, InputEvent::MouseDown(Vector2{30, 40})},
        {10, InputEvent::MouseUp(Vector2{30, 40})},
    };
    for (const Case& c : script_) script.PushAt(c.frame, c.event);
    engine::Application::RunHeadless(11, 1.0f / 60.0f);
    // The first entry is frame 1, so frame 7 is the seventh line and holds both taps. The mouse
    // has no entry before its first move in frame 9 and is listed from then on, even with the
    // button up.
    const std::vector<std::string> expected = {
        "{}",
        R"({"keys":["LeftArrow"]})",
        R"({"keys":["LeftArrow"]})",
        R"({"touches":[{"id":3,"x":100.0,"y":200.0}]})",
        R"({"touches":[{"id":3,"x":120.0,"y":200.0}]})",
        "{}",
        R"({"touches":[{"id":4,"x":5.0,"y":6.0}],"keys":["Space"]})",
        "{}",
        R"({"mouse":{"x":30.0,"y":40.0,"down":false}})",
        R"({"mouse":{"x":30.0,"y":40.0,"down":true}})",
        R"({"mouse":{"x":30.0,"y":40.0,"down":false}})",
    };
    EXPECT_EQ(Lines(), expected);
    // Frames with nothing held count too; their lines are "{}".
    EXPECT_EQ(recorder.Frames(), 11);
}

TEST_F(InputRecorderTest, ALineAfterAGapNamesItsFrame) {
    engine::Application::RunHeadless(2, 1.0f / 60.0f);
    engine::Input::SetSource(nullptr);  // frames 3 and 4 are not recorded
    engine::Application::RunHeadless(2, 1.0f / 60.0f);
    engine::Input::SetSource(&recorder);
    // Frame numbers run on while nothing is recorded: two recorded frames and two skipped ones
    // make the next one 5.
    script.PushAt(5, InputEvent::KeyDown(KeyCode::W));
    engine::Application::RunHeadless(2, 1.0f / 60.0f);
    // A line normally belongs to the frame after the line before it. Frame 5 breaks that run and
    // is numbered; frame 6 follows on and is not, and still lists W, which was never released.
    const std::vector<std::string> expected = {"{}", "{}", R"({"frame":5,"keys":["W"]})", R"({"keys":["W"]})"};
    EXPECT_EQ(Lines(), expected);
}

}  // namespace
