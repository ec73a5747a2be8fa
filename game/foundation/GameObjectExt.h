#pragma once
// Layer-mask tests and small operations on scene objects.

#include <cstdint>

namespace engine {
class GameObject;
}

namespace GameObjectExt {

// Whether the layer's bit is set in the mask; only the layer's lowest five bits count (41 is 9).
constexpr bool LayerMaskContainsLayer(std::int32_t layerMask, int layer) {
    const auto mask = static_cast<std::uint32_t>(layerMask);
    return (mask | (1u << (static_cast<unsigned>(layer) & 31u))) == mask;
}

// Sets the layer of the object and of every descendant; null does nothing.
void SetLayerRecursive(engine::GameObject* gameObject, int layer);

// Activates or deactivates the object when there is one.
void TrySetActive(engine::GameObject* gameObject, bool on);

}  // namespace GameObjectExt
