#pragma once
// Opens the rate-us offer from authored data (a trigger or an animation event calls ShowRateUs).

#include "engine/core/Behaviour.h"

class RateUsCaller : public engine::Behaviour {
public:
    void ShowRateUs();
};
