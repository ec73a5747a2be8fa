#pragma once
// An authored list of listeners that receive one string.

#include "engine/core/Event.h"

#include <string>

class KelvoEventString : public engine::Event<std::string> {};
