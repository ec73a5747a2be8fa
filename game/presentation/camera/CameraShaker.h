#pragma once
// Short noise-driven shakes of the world camera. Any number run at once; each frame their offsets
// are summed into one position offset and one rotation, which the world camera adds to its pose
// when its virtual camera allows shaking. Shakes count game time, so they freeze in a pause.

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <utility>
#include <vector>

class CameraShakeImpactData;

class CameraShaker : public engine::Behaviour {
public:
    // The shape of one shake (authored in a CameraShakeImpactData).
    struct ShakeData {
        static constexpr float EDITOR_SPACING = 5;
        float frequency = 30;
        float translationMasterMagnitude = 1;
        bool translateAxisX = true;
        bool translateAxisY = true;
        bool translateAxisZ = false;
        float translateAxisXMultiplier = 1;
        float translateAxisYMultiplier = 1;
        float translateAxisZMultiplier = 1;
        float rotationMasterMagnitude = 15;
        bool rotateAxisX = true;
        bool rotateAxisY = true;
        bool rotateAxisZ = true;
        float rotateAxisXMultiplier = 1;
        float rotateAxisYMultiplier = 1;
        float rotateAxisZMultiplier = 1;
        float introDuration = 0.05f;
        float sustainDuration = 0;
        float outroDuration = 0.25f;
        engine::AnimationCurve introCurve = DefaultIntroCurve();
        engine::AnimationCurve outroCurve = DefaultOutroCurve();

        static engine::AnimationCurve DefaultIntroCurve();
        static engine::AnimationCurve DefaultOutroCurve();

        static constexpr auto Fields() {
            using engine::Field;
            using S = ShakeData;
            return engine::FieldList(
                Field("frequency", &S::frequency), Field("translationMasterMagnitude", &S::translationMasterMagnitude),
                Field("translateAxisX", &S::translateAxisX), Field("translateAxisY", &S::translateAxisY),
                Field("translateAxisZ", &S::translateAxisZ), Field("translateAxisXMultiplier", &S::translateAxisXMultiplier),
                Field("translateAxisYMultiplier", &S::translateAxisYMultiplier),
                Field("translateAxisZMultiplier", &S::translateAxisZMultiplier),
                Field("rotationMasterMagnitude", &S::rotationMasterMagnitude), Field("rotateAxisX", &S::rotateAxisX),
                Field("rotateAxisY", &S::rotateAxisY), Field("rotateAxisZ", &S::rotateAxisZ),
                Field("rotateAxisXMultiplier", &S::rotateAxisXMultiplier),
                Field("rotateAxisYMultiplier", &S::rotateAxisYMultiplier),
                Field("rotateAxisZMultiplier", &S::rotateAxisZMultiplier), Field("introDuration", &S::introDuration),
                Field("sustainDuration", &S::sustainDuration), Field("outroDuration", &S::outroDuration),
                Field("introCurve", &S::introCurve), Field("outroCurve", &S::outroCurve));
        }
    };

    // One running shake.
    class ShakeInstance {
    public:
        static constexpr float VECTOR_EQUALITY_TOLERANCE = 0.001f;
        static constexpr float FREQUENCY_DECAY = 0.3f;
        static constexpr float TRANSLATION_X_SEED = 100;
        static constexpr float TRANSLATION_Y_SEED = 200;
        static constexpr float TRANSLATION_Z_SEED = 300;
        static constexpr float ROTATION_X_SEED = 400;
        static constexpr float ROTATION_Y_SEED = 500;
        static constexpr float ROTATION_Z_SEED = 600;

        // One float draw of the global generator places the shake along the noise.
        ShakeInstance(const ShakeData& data, float influence);

        float Time() const { return time; }
        float Duration() const { return duration; }
        float OutroTime() const { return outroTime; }
        float SharedSamplingPoint() const { return sharedSamplingPoint; }
        bool ShouldTranslate() const { return shouldTranslate; }
        bool ShouldRotate() const { return shouldRotate; }

        // Advances by the frame's game delta; the offsets of this frame.
        std::pair<engine::Vector3, engine::Quaternion> Update();
        // The offsets at amplitude a.
        std::pair<engine::Vector3, engine::Quaternion> GetShakeValues(float amplitude) const;
        // (noise(seed, sampling point) - 0.5) x 2.
        float GetPerlin(float seed) const;

    private:
        const ShakeData* data;  // the asset's, which outlives the shake
        float time = 0;
        float duration = 0;
        float sharedSamplingPoint = 0;
        float influence = 1;
        float outroTime = 0;
        bool shouldTranslate = false;
        bool shouldRotate = false;
    };

    // Starts one shake of the impact's shape at that strength (1: as authored) and plays its
    // haptic; empty data does nothing.
    void Shake(const CameraShakeImpactData* impactData, float influence);

    engine::Vector3 ShakePosition() const { return shakePosition; }
    engine::Quaternion ShakeRotation() const { return shakeRotation; }
    bool Shaking() const { return shaking; }
    const std::vector<ShakeInstance>& Shakes() const { return shakes; }

    static constexpr auto Fields();  // listed in CameraShaker.cpp
    using FieldsInSource = void;

private:
    static engine::Routine ShakeJob(CameraShaker* self);
    // One frame of the shake routine: sums the live shakes, drops the finished; false once none.
    bool Step();

    std::vector<ShakeInstance> shakes;
    bool shaking = false;
    engine::Vector3 shakePosition = engine::Vector3::Zero();
    engine::Quaternion shakeRotation = engine::Quaternion::Identity();
};
