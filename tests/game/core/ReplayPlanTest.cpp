// A plan expands to the recording a player's input would make, frame by frame, and a step it
// cannot understand is refused with its line.
#include "core/ReplayPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Expands at the default frame length and splits the recording into one string per line, each line
// being one frame. A failed expansion is reported but does not stop the caller, since gtest's
// fatal assertions need a function returning void.
std::vector<std::string> Frames(const std::string& plan) {
    std::string replay, error;
    EXPECT_TRUE(replayplan::Expand(plan, replay, &error)) << error;
    std::vector<std::string> frames;
    std::istringstream lines(replay);
    for (std::string line; std::getline(lines, line);) frames.push_back(line);
    return frames;
}

TEST(ReplayPlan, ExpandsEachStepToTheFramesItHolds) {
    // Frames are compared as exact text, so key order and the one decimal place are part of what
    // is checked.
    const std::string touch = R"({"touches":[{"id":0,"x":540.0,"y":700.0}]})";
    struct Case {
        const char* plan;
        std::vector<std::string> frames;
    };
    // Frames count from 1: after "wait 1", "until 4" fills frames 2 and 3 so that the tap lands on
    // frame 4. A drag includes both end points, so 3 frames make 2 intervals and the middle one is
    // at (5, -10). Steering touches its start point first, then moves 60 units along the angle: 90
    // degrees takes y from 150 to 210, 180 degrees takes x from 100 to 40. A press takes two
    // frames, key and release, so each outer repeat is 2 + 2 = 4 frames long.
    const Case cases[] = {
        {"wait 2", {"{}", "{}"}},
        {"tap 540 700", {touch, "{}"}},
        {"touch 540 700 2", {touch, touch, "{}"}},
        {"press Space", {R"({"keys":["Space"]})", "{}"}},
        // Held keys are let go after the plan's last step.
        {"hold RightArrow+UpArrow 2", {R"({"keys":["RightArrow","UpArrow"]})", R"({"keys":["RightArrow","UpArrow"]})", "{}"}},
        {"# start\nwait 1 # a comment\n\nuntil 4\ntap 540 700",
         {"{}", "{}", "{}", touch, "{}"}},
        {"drag 0 0 10 -20 3",
         {R"({"touches":[{"id":0,"x":0.0,"y":0.0}]})", R"({"touches":[{"id":0,"x":5.0,"y":-10.0}]})",
          R"({"touches":[{"id":0,"x":10.0,"y":-20.0}]})", "{}"}},
        {"steer 90 3",
         {R"({"touches":[{"id":0,"x":540.0,"y":150.0}]})", R"({"touches":[{"id":0,"x":540.0,"y":210.0}]})",
          R"({"touches":[{"id":0,"x":540.0,"y":210.0}]})", "{}"}},
        {"steer 180 2 100 200", {R"({"touches":[{"id":0,"x":100.0,"y":200.0}]})", R"({"touches":[{"id":0,"x":40.0,"y":200.0}]})", "{}"}},
        {"mousedrag 10 5 20 5 2",
         {R"({"mouse":{"down":true,"x":10.0,"y":5.0}})", R"({"mouse":{"down":true,"x":20.0,"y":5.0}})",
          R"({"mouse":{"down":false,"x":20.0,"y":5.0}})", "{}"}},
        {"repeat 2\n  press A\n  repeat 2\n    wait 1\n  end\nend",
         {R"({"keys":["A"]})", "{}", "{}", "{}", R"({"keys":["A"]})", "{}", "{}", "{}"}},
        {"repeat 0\n  press A\nend\nwait 1", {"{}"}},
        // Found on the screen when its frame comes; the plan's line goes along for the message.
        {"wait 1\ntapbutton  Buy   Axe ", {"{}", R"({"line":2,"tapButton":"Buy Axe"})", "{}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        EXPECT_EQ(Frames(c.plan), c.frames);
    }
}

// Counts are frames of 1/60 s: at 1/30 s a frame each step lasts as long in game time, while a
// tap or a press stays one frame and the frame numbers of "until" stay the plan's own.
TEST(ReplayPlan, AtAnotherFrameLengthEachStepLastsTheSameTime) {
    const std::string touch = R"({"touches":[{"id":0,"x":540.0,"y":700.0}]})";
    // Counts line ends, one for each frame, because only the length changes with the frame time
    // here.
    const auto frames = [](const std::string& plan) {
        std::string replay, error;
        EXPECT_TRUE(replayplan::Expand(plan, replay, &error, 1.0f / 30.0f)) << error;
        return static_cast<int>(std::count(replay.begin(), replay.end(), '\n'));
    };
    EXPECT_EQ(frames("wait 60"), 30);
    // 61 frames of 1/60 s are 30.5 at this rate and become 31; the added 1 is the release frame.
    EXPECT_EQ(frames("hold A 61"), 31 + 1);
    EXPECT_EQ(frames("wait 1\ntap 540 700"), 1 + 2);
    // Steering takes 10 frames and its release 1. "until 101" means 100 plan frames have gone by,
    // which is 50 here, so it fills the remaining 39. The press then adds its key and release
    // frames.
    EXPECT_EQ(frames("steer 90 20\nuntil 101\npress A"), 10 + 1 + 39 + 2) << "until 101 starts at the run's frame 51";
    std::string replay, error;
    EXPECT_FALSE(replayplan::Expand("wait 20\nuntil 15", replay, &error, 1.0f / 30.0f));
    // The message speaks in the plan's own frames: the wait ends after plan frame 20, so the next
    // step starts at 21, although only 10 frames of the run were made.
    EXPECT_EQ(error, "line 2: frame 15 has passed (the next step starts at 21)");
}

TEST(ReplayPlan, RefusesWhatItCannotUnderstandWithItsLine) {
    struct Case {
        const char* plan;
        const char* error;
    };
    // Some refusals are easy to lose in a change. A trailing "+" leaves an empty key name, which
    // counts as unknown. "nan" is refused although common number parsers accept it. A start point
    // for "steer" needs both coordinates, so three values fail where two or four pass. An unclosed
    // "repeat" is reported at the plan's last line, not at the line that opened it.
    const Case cases[] = {
        {"wait 1\njump 3", "line 2: unknown step \"jump\""},
        {"hold Shfit 10", "line 1: unknown key \"Shfit\""},
        {"hold RightArrow+ 10", "line 1: unknown key \"\""},
        {"hold RightArrow", "line 1: \"hold\" takes 2 values"},
        {"tap 540", "line 1: \"tap\" takes 2 values"},
        {"steer 90 10 5", "line 1: \"steer\" takes 2 values"},
        {"wait ten", "line 1: \"ten\" is not a whole number"},
        {"wait 2.5", "line 1: \"2.5\" is not a whole number"},
        {"touch 1 2 0", "line 1: \"0\" is below 1"},
        {"tap 540 x", "line 1: \"x\" is not a number"},
        {"tap nan 5", "line 1: \"nan\" is not a number"},
        {"wait 5\nuntil 3", "line 2: frame 3 has passed (the next step starts at 6)"},
        {"repeat 2\nwait 1", "line 2: \"repeat\" without \"end\""},
        {"wait 1\nend", "line 2: \"end\" without \"repeat\""},
        {"tapbutton", "line 1: \"tapbutton\" takes a button's name or label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        // The preset text shows that a refused plan leaves the output alone, even when earlier
        // steps such as "wait 1" were valid.
        std::string replay = "untouched", error;
        EXPECT_FALSE(replayplan::Expand(c.plan, replay, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(replay, "untouched");
    }
}

TEST(ReplayPlan, TellsAPlanFromARecording) {
    EXPECT_TRUE(replayplan::IsPlan("# walk\nwait 1"));
    EXPECT_TRUE(replayplan::IsPlan("wait 1"));
    // Leading blanks and line breaks are skipped before the opening brace marks the text as a
    // recording. Text with nothing but blanks is not a plan either.
    EXPECT_FALSE(replayplan::IsPlan("\n  {\"keys\": [\"A\"]}\n"));
    EXPECT_FALSE(replayplan::IsPlan(" \n"));
}

}  // namespace
