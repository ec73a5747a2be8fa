#pragma once
// The kinds of construction sound sets, as the sound manager names them.

#include "presentation/audio/SoundManager.h"

using ConstructionSoundType = SoundManager::ConstructionSoundType;
