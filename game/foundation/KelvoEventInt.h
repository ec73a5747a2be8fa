#pragma once
// An authored list of listeners that receive one integer.

#include "engine/core/Event.h"

class KelvoEventInt : public engine::Event<int> {};
