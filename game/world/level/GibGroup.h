#pragma once
// Breaks a set of gibs apart at once: each is released, optionally moved under another parent
// with its scale adjusted, and thrown with a random impulse (spherical, along a world direction
// and away from a pivot) and spin. A group breaks once, by itself at the moment chosen by
// gibifyOn or when Gibify is called.

#include "core/assets/AuthoredValueFields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "foundation/RangeF.h"
#include "world/level/ExecuteOnType.h"
#include "world/level/Gib.h"

#include <cstdint>
#include <vector>

class GibGroup : public engine::Behaviour {
public:
    struct GibForceData {
        bool enabled = true;
        RangeF sphericalForcePower{2, 3};
        bool hemiSphericalForce = false;  // never thrown downward by the spherical part
        engine::Vector3 worldForceDirection = engine::Vector3::Up();
        RangeF worldForcePower{2, 3};
        engine::Ref<engine::Transform> pivotalForcePivot;
        RangeF pivotalForcePower{2, 3};

        static constexpr auto Fields();  // listed in GibGroup.cpp
        using FieldsInSource = void;
    };
    struct GibTorqueData {
        bool enabled = true;
        float torqueMultiplier = 0.5f;

        static constexpr auto Fields();  // listed in GibGroup.cpp
        using FieldsInSource = void;
    };
    struct GibDissolveData {
        RangeF delay{0.2f, 0.5f};
        RangeF duration{0.5f, 1};

        static constexpr auto Fields();  // listed in GibGroup.cpp
        using FieldsInSource = void;
    };
    struct GibParentingData {
        enum class ScaleAdjustmentType : std::int32_t { None = 0, Normalized = 1, AverageFromAxes = 2 };

        bool changeParent = false;
        engine::Ref<engine::Transform> parentTransform;  // the gibs go under its parent (the root without it)
        ScaleAdjustmentType scaleAdjustment = ScaleAdjustmentType::AverageFromAxes;

        static constexpr auto Fields();  // listed in GibGroup.cpp
        using FieldsInSource = void;
    };

    std::vector<engine::Ref<Gib>> gibs;
    ExecuteOnType gibifyOn = ExecuteOnType::Awake;
    GibForceData forces;
    GibTorqueData torque;
    GibDissolveData dissolve;
    GibParentingData parenting;
    bool gibified = false;

    const std::vector<engine::Ref<Gib>>& Gibs() const { return gibs; }
    const GibForceData& Forces() const { return forces; }
    const GibTorqueData& Toqrue() const { return torque; }
    const GibDissolveData& Dissolve() const { return dissolve; }
    const GibParentingData& Parenting() const { return parenting; }

    // Releases every gib, once.
    void Gibify();

    static constexpr auto Fields();  // listed in GibGroup.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Throw(Gib& gib);
};
