#pragma once
// Named quality levels, "Low" (index 0) and "High" (index 1, the level at start), each with its
// anti-aliasing and vertical sync. Setting a level applies its values; they can then be changed
// until the next level change.

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace engine::QualitySettings {

const std::vector<std::string>& Names();
int GetQualityLevel();
// An index out of range is logged and ignored.
void SetQualityLevel(int index, bool applyExpensiveChanges = true);

// Samples per pixel: 0 (off), 2, 4 or 8; other values go to the nearest lower of them (1 is 0).
int AntiAliasing();
void SetAntiAliasing(int samples);
// 0: no vertical sync; 1 to 4: every n-th vertical blank.
int VSyncCount();
void SetVSyncCount(int count);

// Raised after the level or one of its values changed.
Event<>& Changed();

// Back to the start: "High" with its values (tests).
void Reset();

}  // namespace engine::QualitySettings
