/*
 * Answers three questions about an object by folding over one shared upward walk; the queries
 * differ only in whether they multiply alphas or and together flags. Each starts from the neutral
 * value, so a null object, or one with no enabled group on it or above it, yields 1 or true.
 * Results are not cached, so every query walks again and sees the groups' current values.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

constexpr auto engine::CanvasGroup::Fields() {
    return FieldList(Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha),
                     Field("interactable", &CanvasGroup::interactable), Field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                     Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));
}

namespace engine {
namespace {

// Walks the enabled groups from `gameObject` upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* gameObject, F&& visit) {
    for (const GameObject* go = gameObject; go;) {
        bool stop = false;
        const int n = go->ComponentCount();
        for (int i = 0; i < n; ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(go->GetComponentAtIndex(i));
            if (!group || !group->Enabled()) continue;
            visit(*group);
            // Only stops the climb after this object: its remaining groups are still visited,
            // whatever the component order.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
        const Transform* parent = go->transform()->Parent();
        go = parent ? parent->gameObject() : nullptr;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float value) { alpha = Mathf::Clamp01(value); }

float CanvasGroup::GroupAlpha(const GameObject* gameObject) {
    float a = 1;
    // Groups of 0.5 on a child and 0.4 on its parent combine to 0.2.
    ForEachGroup(gameObject, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* gameObject) {
    bool allows = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) { allows = allows && g.interactable; });
    return allows;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* gameObject) {
    bool blocks = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::CanvasGroup)
