#pragma once
// An authored value that may be random: a constant, a value between two constants, a curve, or a
// value between two curves. Every evaluation draws a time and then a blend from the engine's
// global generator (two draws, whatever the mode), and reads the curves at that time.

#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"

class MinMaxValue {
public:
    enum class Mode { Constant = 0, TwoConstants = 1, Curve = 2, TwoCurves = 3 };

    Mode mode = Mode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;
    engine::AnimationCurve curve;     // Curve
    engine::AnimationCurve curveMin;  // TwoCurves
    engine::AnimationCurve curveMax;  // TwoCurves
    float curveMultiplier = 1;        // both curve modes

    MinMaxValue() = default;
    explicit MinMaxValue(float value) : constant(value) {}
    MinMaxValue(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}

    // Two draws: time, then blend.
    float Evaluate() const;
    // Without drawing.
    float Evaluate(float time, float blend) const;

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("mode", &MinMaxValue::mode), engine::Field("constant", &MinMaxValue::constant),
                                 engine::Field("constantMin", &MinMaxValue::constantMin),
                                 engine::Field("constantMax", &MinMaxValue::constantMax),
                                 engine::Field("curve", &MinMaxValue::curve),
                                 engine::Field("curveMin", &MinMaxValue::curveMin),
                                 engine::Field("curveMax", &MinMaxValue::curveMax),
                                 engine::Field("curveMultiplier", &MinMaxValue::curveMultiplier));
    }
};
