/*
 * Supplies the test components and data assets, with field tables that tell the asset code which
 * members a document may carry. Each `Fields()` pairs a text key with a member pointer. Reading
 * and writing documents goes through these tables, so a member left out of one stays runtime
 * state. `RegisterTypes` ties the classes to the type names used in documents and has to run
 * before a document naming them is built; `AssetTest::SetUp` sees to that. The members start from
 * fixed defaults, and tests compare against them when a field is refused.
 */
#pragma once
// Component and data-asset types of the asset tests and of the test content under content/test/.

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace assettest {

// The values leave a gap on purpose of use: `Angry` is 3 though it is the second entry, so code
// that confused an enumerator's position (1) with its number would not bring it back intact.
enum class Mood { Calm = 0, Angry = 3 };

class Spinner;

// A nested plain record with a reference inside.
struct Waypoint {
    engine::Vector3 offset;
    float wait = 0;
    // A reference inside a record inside a list, as in `route[0].anchor`, so references have to be
    // resolved at depth and not only among a component's direct fields.
    engine::Ref<engine::Transform> anchor;
    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("offset", &Waypoint::offset), engine::Field("wait", &Waypoint::wait),
                                 engine::Field("anchor", &Waypoint::anchor));
    }
};

// Stored on its own and reached by address, unlike a component, which lives inside an object of a
// document. The defaults matter: a document whose `level` is refused leaves 0 here.
class ToolData : public engine::DataAsset {
public:
    std::string key = "none";
    int level = 0;
    std::vector<float> damage;
    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("key", &ToolData::key), engine::Field("level", &ToolData::level),
                                 engine::Field("damage", &ToolData::damage));
    }
};

// Every field kind at once; records what it saw in Awake.
class Spinner : public engine::Behaviour {
public:
    float speed = 1;
    int count = 0;
    bool clockwise = false;
    std::string label = "spinner";
    Mood mood = Mood::Calm;
    engine::Vector3 axis = engine::Vector3::Up();
    engine::Quaternion tilt = engine::Quaternion::Identity();
    engine::Color tint = engine::Color{1, 1, 1, 1};
    engine::AnimationCurve curve;
    engine::Gradient gradient;
    std::vector<int> steps;
    std::vector<Waypoint> route;
    engine::Ref<engine::Transform> pivot;
    engine::Ref<Spinner> partner;
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> targets;
    engine::Ref<ToolData> tool;
    engine::Ref<engine::GameObject> prefab;

    static constexpr auto Fields() {
        using engine::Field;
        // The strings are the document keys, so renaming one breaks the content that uses it. The
        // counters below are not listed, so a copy read from a document starts them afresh.
        return engine::FieldList(Field("speed", &Spinner::speed), Field("count", &Spinner::count),
                                 Field("clockwise", &Spinner::clockwise), Field("label", &Spinner::label),
                                 Field("mood", &Spinner::mood), Field("axis", &Spinner::axis), Field("tilt", &Spinner::tilt),
                                 Field("tint", &Spinner::tint), Field("curve", &Spinner::curve),
                                 Field("gradient", &Spinner::gradient), Field("steps", &Spinner::steps),
                                 Field("route", &Spinner::route), Field("pivot", &Spinner::pivot),
                                 Field("partner", &Spinner::partner), Field("target", &Spinner::target),
                                 Field("targets", &Spinner::targets), Field("tool", &Spinner::tool),
                                 Field("prefab", &Spinner::prefab));
    }

    // Seen in Awake: whether the fields were in place before the creation callbacks.
    int awakeCount = 0;
    int startCount = 0;
    // Starts at -1, which differs from the default speed of 1, so an `Awake` that never ran can be
    // told from one that ran before the fields were set.
    float speedAtAwake = -1;
    Spinner* partnerAtAwake = nullptr;

protected:
    void Awake() override {
        ++awakeCount;
        speedAtAwake = speed;
        // Taken here and not later, because a reference resolved only after `Awake` would look
        // correct by the time a test reads `partner`.
        partnerAtAwake = partner.Get();
    }
    void Start() override { ++startCount; }
};

// A component with no authored fields.
class Marker : public engine::Behaviour {};

// Receives the "Log" animation events of its object's animator: keeps their string parameters.
class AnimationEventLog : public engine::Behaviour {
public:
    std::vector<std::string> got;
    void Log(const std::string& what) { got.push_back(what); }
};

// Not registered: cannot be copied or named by documents.
class Unregistered : public engine::Behaviour {
public:
    int value = 0;
};

// Called after `RegisterEngineTypes` in the fixture. `Unregistered` is left out deliberately,
// since its use depends on having no name here.
inline void RegisterTypes() {
    engine::TypeRegistry::Register<Spinner>("Spinner");
    engine::TypeRegistry::Register<Marker>("Marker");
    engine::TypeRegistry::Register<ToolData>("ToolData");
    engine::TypeRegistry::Register<AnimationEventLog>("AnimationEventLog");
    // Binds the event name to a member function, separately from the type name: the line above
    // lets documents name the component, this one lets an event reach its method.
    engine::AnimationEventRegistry::Register<AnimationEventLog>("Log", &AnimationEventLog::Log);
}

}  // namespace assettest
