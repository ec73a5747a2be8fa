/*
 * Random drawing is kept apart from the formulas: one overload takes both numbers from the
 * generator, the other turns them into a value by mode.
 */
#include "foundation/MinMaxValue.h"

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

float MinMaxValue::Evaluate() const {
    // Two separate statements fix the draw order, which function arguments would leave
    // unspecified.
    const float time = engine::Random::Value();
    const float blend = engine::Random::Value();
    return Evaluate(time, blend);
}

float MinMaxValue::Evaluate(float time, float blend) const {
    switch (mode) {
        case Mode::Constant: return constant;
        case Mode::TwoConstants: return engine::Mathf::Lerp(constantMin, constantMax, blend);
        case Mode::Curve: return curve.Evaluate(time) * curveMultiplier;
        case Mode::TwoCurves:
            return engine::Mathf::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), blend) * curveMultiplier;
    }
    return constant;
}
