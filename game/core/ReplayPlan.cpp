/*
 * Turns a plan's text into recorded input, one JSON object per line and frame. Expand cuts the
 * text into steps and gives them to an Expander, whose Run walks the list, calls itself for the
 * body of a repeat and passes other steps to One. Output goes through Write, which keeps the count
 * of written frames in step with the text. A failing step stores its message in `error` and
 * returns false, and that false travels up through each caller to Expand.
 */
#include "core/ReplayPlan.h"

#include "engine/input/KeyCode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace replayplan {

namespace {

// The line number counts from 1. The words are never empty, because Expand drops blank lines, so
// words[0] can be read without a check.
struct Step {
    int line = 0;
    std::vector<std::string> words;
};

// Where the joystick is taken and how far it is pushed (pixels).
constexpr double STICK_X = 540, STICK_Y = 150, STICK_REACH = 60;

// Keeps two clocks. `frame` counts lines written for the run, while `planFrame` counts unscaled
// plan frames. They drift apart when the scale isn't 1, and "until" brings them together again.
class Expander {
public:
    std::string out;
    int frame = 0;      // frames written so far
    int planFrame = 0;  // the same in the plan's own frames (of 1/60 s)
    double scale = 1;   // frames of the run per frame of the plan
    std::string error;

    // `at` is shared with the caller: a nested call leaves it just past its "end", where the outer
    // walk goes on.
    bool Run(const std::vector<Step>& steps, std::size_t& at, bool inRepeat) {
        while (at < steps.size()) {
            const Step& step = steps[at++];
            const std::string& verb = step.words[0];
            if (verb == "end") {
                if (inRepeat) return true;
                return Fail(step, "\"end\" without \"repeat\"");
            }
            if (verb == "repeat") {
                int times = 0;
                if (!Count(step, 1, times, 0)) return false;
                const std::size_t body = at;
                // Repeated no times, the steps are still read (to their "end"), and then dropped.
                const std::string written = out;
                const int writtenFrames = frame, writtenPlanFrames = planFrame;
                const bool held = holding;
                // Each pass expands the body afresh instead of copying text, since a step can
                // depend on the clock. With "until 10" and a press in the body, the first pass
                // leaves planFrame at 11, so the second fails at "until".
                for (int i = 0; i < std::max(times, 1); ++i) {
                    at = body;
                    if (!Run(steps, at, true)) return false;
                }
                if (times == 0) {
                    out = written;
                    frame = writtenFrames;
                    planFrame = writtenPlanFrames;
                    holding = held;
                }
                continue;
            }
            if (!One(step)) return false;
        }
        // The message carries the line of the plan's last step, not that of the open "repeat".
        if (inRepeat) return Fail(steps.back(), "\"repeat\" without \"end\"");
        return true;
    }

private:
    bool Fail(const Step& step, const std::string& why) {
        error = "line " + std::to_string(step.line) + ": " + why;
        return false;
    }

    bool Arguments(const Step& step, std::size_t count) {
        if (step.words.size() == count + 1) return true;
        return Fail(step, "\"" + step.words[0] + "\" takes " + std::to_string(count) + " values");
    }

    // `index` is also the number of values the verb takes, so the count read is the step's last
    // word.
    bool Count(const Step& step, std::size_t index, int& value, int least) {
        if (!Arguments(step, index)) return false;
        return Integer(step, step.words[index], value, least);
    }

    bool Integer(const Step& step, const std::string& word, int& value, int least) {
        std::size_t used = 0;
        try {
            value = std::stoi(word, &used);
        } catch (...) {
            used = 0;
        }
        // The whole word must be used up, so "12x" is refused. Text that isn't a number, or is too
        // large for an int, makes stoi throw and ends here with `used` at 0.
        if (used != word.size() || used == 0) return Fail(step, "\"" + word + "\" is not a whole number");
        if (value < least) return Fail(step, "\"" + word + "\" is below " + std::to_string(least));
        return true;
    }

    bool Number(const Step& step, const std::string& word, double& value) {
        std::size_t used = 0;
        try {
            value = std::stod(word, &used);
        } catch (...) {
            used = 0;
        }
        // stod also accepts "inf" and "nan", which would be no use as coordinates; isfinite turns
        // them away.
        if (used != word.size() || used == 0 || !std::isfinite(value)) return Fail(step, "\"" + word + "\" is not a number");
        return true;
    }

    bool Keys(const Step& step, const std::string& word, nlohmann::json& keys) {
        keys = nlohmann::json::array();
        std::size_t from = 0;
        // The bound includes the word's length, so in "A+" the empty name after the plus is looked
        // up too rather than passed over.
        while (from <= word.size()) {
            std::size_t plus = word.find('+', from);
            if (plus == std::string::npos) plus = word.size();
            const std::string name = word.substr(from, plus - from);
            engine::KeyCode code = engine::KeyCode::None;
            if (!engine::ParseKeyCode(name, code)) return Fail(step, "unknown key \"" + name + "\"");
            keys.push_back(name);
            from = plus + 1;
        }
        return true;
    }

    void Write(const nlohmann::json& line, int times = 1) {
        const std::string text = line.dump() + "\n";
        for (int i = 0; i < times; ++i) out += text;
        frame += times;
        // Writing zero lines leaves `holding` alone, because the last frame in the output hasn't
        // changed.
        if (times > 0) holding = !line.empty();
    }

public:
    // True while the last frame written holds something (it is let go after the plan).
    bool holding = false;

private:

    // A count of the plan's frames as frames of the run (at least one where there was one).
    int Scaled(int frames) const {
        // At scale 0.5, 120 frames become 60 and 3 become 2, as lround takes halves away from
        // zero. At 0.25 a single frame would round to 0 and is raised to 1.
        return frames <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(frames * scale)));
    }

    static nlohmann::json Finger(double x, double y) {
        return {{"touches", nlohmann::json::array({{{"id", 0}, {"x", x}, {"y", y}}})}};
    }

    bool Drag(const Step& step, bool mouse) {
        if (!Arguments(step, 5)) return false;
        double v[4];
        for (int i = 0; i < 4; ++i)
            if (!Number(step, step.words[i + 1], v[i])) return false;
        int frames = 0;
        if (!Integer(step, step.words[5], frames, 1)) return false;
        // The plan's clock takes the unscaled count plus the release frame, so this must come
        // before `frames` is scaled.
        planFrame += frames + 1;
        frames = Scaled(frames);
        for (int i = 0; i < frames; ++i) {
            // Both ends are included: x from 0 to 100 over 5 frames gives 0, 25, 50, 75, 100. A
            // single frame goes straight to the end point, which also avoids dividing by zero.
            const double t = frames == 1 ? 1.0 : static_cast<double>(i) / (frames - 1);
            const double x = std::round(v[0] + (v[2] - v[0]) * t), y = std::round(v[1] + (v[3] - v[1]) * t);
            Write(mouse ? nlohmann::json{{"mouse", {{"x", x}, {"y", y}, {"down", true}}}} : Finger(x, y));
        }
        // A finger is lifted by being absent from the line, whereas the mouse gets an explicit
        // line with the button up at the end point.
        Write(mouse ? nlohmann::json{{"mouse", {{"x", v[2]}, {"y", v[3]}, {"down", false}}}} : nlohmann::json::object());
        return true;
    }

    bool One(const Step& step) {
        const std::string& verb = step.words[0];
        const nlohmann::json nothing = nlohmann::json::object();
        int n = 0;
        if (verb == "wait") {
            if (!Count(step, 1, n, 0)) return false;
            Write(nothing, Scaled(n));
            planFrame += n;
        } else if (verb == "until") {
            if (!Count(step, 1, n, 1)) return false;
            if (n <= planFrame) return Fail(step, "frame " + std::to_string(n) + " has passed (the next step starts at " +
                                                      std::to_string(planFrame + 1) + ")");
            // Aims at an absolute frame, which takes out earlier rounding. At scale 0.5, "until
            // 121" aims at 60 frames, so 35 are added if 25 are written. Taps keep their full
            // length and can put the run ahead of the target; then nothing is added.
            Write(nothing, std::max(0, static_cast<int>(std::lround((n - 1) * scale)) - frame));
            planFrame = n - 1;
        } else if (verb == "hold" || verb == "press") {
            nlohmann::json keys;
            if (!Arguments(step, verb == "hold" ? 2 : 1) || !Keys(step, step.words[1], keys)) return false;
            if (verb == "hold" && !Integer(step, step.words[2], n, 1)) return false;
            // A hold writes no release frame, so two holds in a row follow without a gap; a press
            // adds one below.
            Write({{"keys", keys}}, verb == "hold" ? Scaled(n) : 1);
            if (verb == "press") Write(nothing);
            planFrame += verb == "hold" ? n : 2;
        } else if (verb == "tap" || verb == "touch") {
            double x = 0, y = 0;
            if (!Arguments(step, verb == "tap" ? 2 : 3) || !Number(step, step.words[1], x) ||
                !Number(step, step.words[2], y))
                return false;
            if (verb == "touch" && !Integer(step, step.words[3], n, 1)) return false;
            Write(Finger(x, y), verb == "tap" ? 1 : Scaled(n));
            Write(nothing);
            planFrame += (verb == "tap" ? 1 : n) + 1;
        } else if (verb == "steer") {
            // The joystick: a finger down low in the middle of the screen (below the world's
            // panels, which would take it), then held a little way off in that direction.
            double degrees = 0, x = STICK_X, y = STICK_Y;
            // Five words mean that a start point is given; any other form must have exactly two
            // values.
            if (step.words.size() != 5 && !Arguments(step, 2)) return false;
            if (!Number(step, step.words[1], degrees) || !Integer(step, step.words[2], n, 1)) return false;
            if (step.words.size() == 5 && (!Number(step, step.words[3], x) || !Number(step, step.words[4], y))) return false;
            const double radians = degrees * 3.14159265358979323846 / 180.0;
            // This first frame, at the start point, counts as one of the N, hence the "- 1" below.
            // From the default point, "steer 90 10" gives one frame at 540 150, nine at 540 210
            // and the release.
            Write(Finger(x, y));
            Write(Finger(std::round(x + STICK_REACH * std::cos(radians)), std::round(y + STICK_REACH * std::sin(radians))),
                  Scaled(n) - 1);
            Write(nothing);
            planFrame += n + 1;
        } else if (verb == "tapbutton") {
            // Found on the screen when its frame comes (GameBoot::LoadReplay), by the button's
            // object name or its label; the plan's line goes along for the message when it is not.
            if (step.words.size() < 2) return Fail(step, "\"tapbutton\" takes a button's name or label");
            // Splitting into words lost the spacing, so the name is joined again with single
            // spaces.
            std::string name = step.words[1];
            for (std::size_t i = 2; i < step.words.size(); ++i) name += " " + step.words[i];
            Write({{"tapButton", name}, {"line", step.line}});
            Write(nothing);
            planFrame += 2;
        } else if (verb == "drag" || verb == "mousedrag") {
            return Drag(step, verb == "mousedrag");
        } else {
            return Fail(step, "unknown step \"" + verb + "\"");
        }
        return true;
    }
};

}  // namespace

// Looks only at the first character that isn't white space; blank text doesn't count as a plan.
bool IsPlan(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] != '{';
}

// `replay` is assigned only on success and `*error` only on failure, so the other keeps what the
// caller had in it.
bool Expand(std::string_view plan, std::string& replay, std::string* error, float frameLength) {
    std::vector<Step> steps;
    std::istringstream lines{std::string(plan)};
    std::string line;
    // Blank and comment lines are counted too, so the numbers in messages match the plan's text.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Step step{number, {}};
        for (std::string word; words >> word;) step.words.push_back(word);
        if (!step.words.empty()) steps.push_back(std::move(step));
    }
    // A frame length of zero or less keeps the scale at 1. For 0.033333335 the unrounded scale
    // falls just under 0.5, and 3 plan frames would then give 1 instead of 2.
    Expander expander;
    // Rounded, so that a frame length given as a float (1/30 is 0.033333335) halves exactly.
    if (frameLength > 0) expander.scale = std::round(1e6 / (60.0 * frameLength)) / 1e6;
    std::size_t at = 0;
    if (!expander.Run(steps, at, false)) {
        if (error) *error = expander.error;
        return false;
    }
    // An empty last frame lets go of what a closing "hold" still has down.
    if (expander.holding) expander.out += "{}\n";
    replay = std::move(expander.out);
    return true;
}

}  // namespace replayplan
