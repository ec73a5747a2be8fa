#pragma once
// Clips the UI below it to its own rectangle: graphics below it are drawn only inside it, and
// pointers outside it do not hit them (a scroll view's viewport).

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class RectMask : public Behaviour {
public:
    // Gives the object a RectTransform when it has none.
    RectMask();
    RectTransform* rectTransform() const;
};

}  // namespace engine
