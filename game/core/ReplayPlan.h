#pragma once
// A short, hand-written plan of a play that expands into recorded input (one JSON object per
// frame, as GameBoot::LoadReplay reads it), so that a long play-through is written and mended in
// a few lines. One step per line; `#` starts a comment; coordinates are pixels from the bottom
// left of the 1080 x 1920 headless screen:
//
//   wait N                    N frames without input
//   until F                   frames without input until the next step starts at frame F
//   hold KEY[+KEY...] N       the keys held for N frames (e.g. "hold RightArrow+UpArrow 120")
//   press KEY[+KEY...]        the keys held for one frame, then one frame without input
//   tap X Y                   a finger down at X Y for one frame, lifted the next
//   touch X Y N               a finger held at X Y for N frames, lifted the next
//   tapbutton NAME            a tap at the centre of the button of that object name or label
//                             (the words after the verb, one space apart) as the screen shows it
//                             at that frame; none there stops the run with the plan's line
//   steer DEGREES N [X Y]     the joystick pushed that way (0 right, 90 up the screen) for N
//                             frames: a finger down at X Y (540 150), held 60 pixels off, lifted
//   drag X1 Y1 X2 Y2 N        a finger down at X1 Y1, moved evenly to X2 Y2 over N frames, lifted
//   mousedrag X1 Y1 X2 Y2 N   the same with the mouse's left button
//   repeat N ... end          the steps between, N times
//
// Counts of frames are frames of 1/60 s: a run at another frame length plays each step for the
// same game time (taps and presses stay one frame). A plan file starts with a step or a comment;
// a recording starts with "{".

#include <string>
#include <string_view>

namespace replayplan {

// True when the text is a plan rather than a recording.
bool IsPlan(std::string_view text);

// The recording the plan expands to for runs of `frameLength` seconds a frame; false with
// "line N: reason" when a step is not understood.
bool Expand(std::string_view plan, std::string& replay, std::string* error, float frameLength = 1.0f / 60.0f);

}  // namespace replayplan
