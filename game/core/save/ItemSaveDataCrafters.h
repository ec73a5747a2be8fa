#pragma once
// What a crafter offers next, read from the item save: a crafter (a refinery whose every product
// tier makes a tool or an armor piece) offers the first of its product tiers whose piece the
// player holds neither itself nor by a piece of its kind of a level at least as high.

#include "core/save/Save.h"

#include <optional>

class RefineryData;

// That tier (the number of tiers when every piece is held); none for a refinery that makes
// anything else, or has no tiers.
std::optional<int> CrafterTier(const Save::ItemSaveData& items, const RefineryData& crafter);
