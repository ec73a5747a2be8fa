/*
 * Blends running camera shakes into one offset and rotation per frame. Shake adds an instance and
 * starts a coroutine if none is running; each Step advances the instances, sums their noise and
 * drops the finished ones. The coroutine ends once the list is empty.
 */
#include "presentation/camera/CameraShaker.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/Curves.h"
#include "foundation/Vibration.h"
#include "presentation/camera/CameraShakeImpactData.h"

engine::AnimationCurve CameraShaker::ShakeData::DefaultIntroCurve() { return Curves::CreateSmoothCurve(1); }
engine::AnimationCurve CameraShaker::ShakeData::DefaultOutroCurve() { return Curves::CreateSmoothInverseCurve(1); }

// Keeps a pointer to the asset's shape, which must outlive the shake. Timings and the two switches
// are fixed here, while curves, frequency and magnitudes are read from the asset each frame.
CameraShaker::ShakeInstance::ShakeInstance(const ShakeData& shape, float strength)
    : data(&shape), influence(strength) {
    // With intro 0.2, sustain 0.5 and outro 0.3, the outro starts at 0.7 and the shake lasts 1.0.
    outroTime = shape.introDuration + shape.sustainDuration;
    duration = outroTime + shape.outroDuration;
    shouldTranslate = shape.translationMasterMagnitude > 0 &&
                      (shape.translateAxisX || shape.translateAxisY || shape.translateAxisZ);
    shouldRotate = shape.rotationMasterMagnitude > 0 && (shape.rotateAxisX || shape.rotateAxisY || shape.rotateAxisZ);
    // A random start in the noise lets repeated shakes from the same asset move differently.
    sharedSamplingPoint = engine::Random::Range(0.0f, 1000.0f);
}

std::pair<engine::Vector3, engine::Quaternion> CameraShaker::ShakeInstance::Update() {
    const float dt = engine::Time::DeltaTime();
    time += dt;
    float amplitude = 1;
    // Between the two phases the amplitude stays 1. With an outro from 0.7 to 1.0, time 0.85 reads
    // the outro curve at 0.5.
    if (time <= data->introDuration)
        amplitude = data->introCurve.Evaluate(engine::Mathf::InverseLerp(0, data->introDuration, time));
    else if (time >= outroTime)
        amplitude = data->outroCurve.Evaluate(engine::Mathf::InverseLerp(outroTime, duration, time));
    // The noise is read faster as the shake gets older, and not at all at amplitude 0.
    sharedSamplingPoint += amplitude * (dt * engine::Mathf::Pow(time, FREQUENCY_DECAY) * data->frequency);
    return GetShakeValues(amplitude);
}

float CameraShaker::ShakeInstance::GetPerlin(float seed) const {
    // Recentres noise from 0..1 to -1..1, so 0.75 becomes 0.5 and the camera swings both ways.
    return (engine::Mathf::PerlinNoise(seed, sharedSamplingPoint) - 0.5f) * 2;
}

std::pair<engine::Vector3, engine::Quaternion> CameraShaker::ShakeInstance::GetShakeValues(float amplitude) const {
    engine::Vector3 position = engine::Vector3::Zero();
    engine::Quaternion rotation = engine::Quaternion::Identity();
    const ShakeData& d = *data;
    auto axis = [&](bool on, float multiplier, float seed, float magnitude) {
        // A multiplier of zero or below switches the axis off instead of mirroring it.
        return on && multiplier > 0 ? GetPerlin(seed) * magnitude * amplitude * multiplier : 0.0f;
    };
    if (shouldTranslate) {
        const float m = d.translationMasterMagnitude;
        position = {axis(d.translateAxisX, d.translateAxisXMultiplier, TRANSLATION_X_SEED, m),
                    axis(d.translateAxisY, d.translateAxisYMultiplier, TRANSLATION_Y_SEED, m),
                    axis(d.translateAxisZ, d.translateAxisZMultiplier, TRANSLATION_Z_SEED, m)};
    }
    if (shouldRotate) {
        const float m = d.rotationMasterMagnitude;
        rotation = engine::Quaternion::Euler(axis(d.rotateAxisX, d.rotateAxisXMultiplier, ROTATION_X_SEED, m),
                                             axis(d.rotateAxisY, d.rotateAxisYMultiplier, ROTATION_Y_SEED, m),
                                             axis(d.rotateAxisZ, d.rotateAxisZMultiplier, ROTATION_Z_SEED, m));
    }
    if (influence == 1) return {position, rotation};
    return {position * influence, engine::Quaternion::Lerp(engine::Quaternion::Identity(), rotation, influence)};
}

void CameraShaker::Shake(const CameraShakeImpactData* impactData, float influence) {
    if (!impactData) return;
    // Stored before the job starts, because the job stops as soon as it finds the list empty.
    shakes.emplace_back(impactData->shakeData, influence);
    Quorvane::Vibration::Vibrate(impactData->haptic);
    if (!shaking) StartCoroutine(ShakeJob(this));
}

bool CameraShaker::Step() {
    if (shakes.empty()) {
        shaking = false;
        return false;
    }
    shakePosition = engine::Vector3::Zero();
    shakeRotation = engine::Quaternion::Identity();
    // Walks backwards so that erasing an entry does not shift the ones still to be visited.
    for (int i = static_cast<int>(shakes.size()) - 1; i >= 0; --i) {
        ShakeInstance& shake = shakes[static_cast<std::size_t>(i)];
        const auto [position, rotation] = shake.Update();
        // A shake that has just run out adds nothing. If it was the last, this step leaves a zero
        // pose and the next one ends the job.
        if (shake.Time() > shake.Duration()) {
            shakes.erase(shakes.begin() + i);
            continue;
        }
        shakePosition += position;
        // Quaternion products depend on order; here the newest shake comes first.
        shakeRotation = shakeRotation * rotation;
    }
    return true;
}

engine::Routine CameraShaker::ShakeJob(CameraShaker* self) {
    // Set here and cleared by Step, so shakes added meanwhile join this job.
    self->shaking = true;
    while (self->Step()) co_await engine::NextFrame{};
}

#include "engine/assets/TypeRegistry.h"

constexpr auto CameraShaker::Fields() { return engine::FieldList(); }
QV_TYPE_FIELDS(CameraShaker)
