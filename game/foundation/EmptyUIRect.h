#pragma once
// A UI graphic that produces no geometry, so it draws nothing but still catches pointers: an
// invisible touch area.

#include "engine/ui/RaycastGraphic.h"

class EmptyUIRect : public engine::RaycastGraphic {
public:
    EmptyUIRect() = default;
};
