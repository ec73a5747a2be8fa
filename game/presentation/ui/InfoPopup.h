#pragma once
// A short animated message in the world or on a canvas (a harvest's gain, "Need Lvl{0}", damage
// numbers): Show places it, sets its texts, plays "Appear" and registers the callback on the
// animation's "Finished" event. Registrations stay on the popup's event handler until its owner
// resets it, so a pooled popup runs every callback registered on it each time "Finished" fires.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimatorEventHandler.h"

#include <functional>
#include <string>

class InfoPopup : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // Authored.
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> infoTitleText;
    engine::Ref<engine::Animator> animator;
    engine::Ref<::AnimatorEventHandler> animatorEventHandler;

    engine::RectTransform* Rect() const { return rect.Get(); }

    void Show(Action callback);
    void Show(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale, Action callback);
    void Show(const std::string& text, Action callback);
    void Show(const std::string& text, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
              Action callback);
    void Show(const std::string& text, const std::string& titleText, Action callback);
    void Show(const std::string& text, const std::string& titleText, engine::Vector3 position, engine::Quaternion rotation,
              engine::Vector3 scale, Action callback);

    // Shows a popup just taken from a pool at a world pose: the callbacks of its earlier uses are
    // dropped first, so only `callback` runs when it finishes.
    void ShowPooled(const std::string& text, const std::string& titleText, engine::Vector3 worldPosition,
                    engine::Quaternion worldRotation, engine::Vector3 scale, Action callback);
    // A popup from the pool of the asset data's world-info template, showing `text` at a world
    // point turned to the camera; it goes back to its pool when its animation has finished.
    static void ShowWorldInfo(const std::string& text, engine::Vector3 position, engine::Quaternion rotation);

    static constexpr auto Fields();  // listed in InfoPopup.cpp
    using FieldsInSource = void;

private:
    // The popup's current local pose.
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
    };
    Pose Current() const;
};
