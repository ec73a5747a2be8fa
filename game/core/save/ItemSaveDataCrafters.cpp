/*
 * Finds the product tier a crafter should offer next by comparing what its tiers make with what
 * the item save has unlocked. The tiers are first reduced to pieces, and a tier that makes neither
 * a tool nor an armor piece ends the search without a result. The pieces are then checked in tier
 * order against the matching unlocked list. The save is only read.
 */
#include "core/save/ItemSaveDataCrafters.h"

#include "core/assets/AssetData.h"
#include "core/assets/ProductData.h"
#include "core/save/ItemSaveData.h"
#include "core/save/SaveServices.h"
#include "features/economy/ArmorData.h"
#include "features/economy/RefineryData.h"
#include "features/economy/ToolData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What one product tier of a crafter makes.
struct Piece {
    bool tool = true;  // else an armor piece
    // Both enums share this int, so it has meaning only together with `tool`.
    int kind = 0;      // its ToolType or ArmorType
    int level = 0;
    std::string key;
};

// Looks at the tier's first product alone, and its tool takes precedence over its armor.
std::optional<Piece> PieceOf(const Products& tier) {
    const ProductData* product = tier.products.empty() ? nullptr : tier.products.front().productData.Get();
    if (!product) return std::nullopt;
    if (const ToolData* tool = product->ToolData()) return Piece{true, static_cast<int>(tool->Type()), tool->Level(), tool->Key()};
    if (const ArmorData* armor = product->ArmorData()) return Piece{false, static_cast<int>(armor->Type()), armor->Level(), armor->Key()};
    return std::nullopt;
}

// The piece itself, or one of its kind of a level at least as high, was unlocked.
template <class T, class Lookup>
bool Held(const Save::ItemSaveData::List<T>& unlocked, const Piece& piece, Lookup lookup) {
    // The exact key is compared before the lookup, so a record counts even when the catalogue
    // cannot resolve it. Otherwise kind and level decide: for a level 3 piece, an unlocked level 5
    // of its kind counts and a level 2 does not.
    return std::any_of(unlocked.begin(), unlocked.end(), [&](const std::shared_ptr<T>& record) {
        if (!record) return false;
        if (record->key == piece.key) return true;
        const auto* data = lookup(record->key);
        return data && static_cast<int>(data->Type()) == piece.kind && data->Level() >= piece.level;
    });
}

}  // namespace

std::optional<int> CrafterTier(const Save::ItemSaveData& items, const RefineryData& crafter) {
    // The tiers in force, or the authored ones before the level catalogue has set them up.
    const std::vector<Products>& inForce = crafter.RefineryTiers().ProductTiers();
    const std::vector<Products>& tiers = inForce.empty() ? crafter.productTiers : inForce;
    std::vector<Piece> pieces;
    for (const Products& tier : tiers) {
        std::optional<Piece> piece = PieceOf(tier);
        if (!piece) return std::nullopt;
        pieces.push_back(std::move(*piece));
    }
    if (pieces.empty()) return std::nullopt;
    const AssetData* catalogue = SaveServices::Assets();
    // Without a catalogue both lookups give null, which leaves only exact keys to match.
    auto toolOf = [catalogue](const std::string& key) { return catalogue ? catalogue->GetToolData(key) : nullptr; };
    auto armorOf = [catalogue](const std::string& key) { return catalogue ? catalogue->GetArmorData(key) : nullptr; };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const bool held = piece.tool ? Held(items.unlockedTools, piece, toolOf) : Held(items.unlockedArmors, piece, armorOf);
        // The first gap wins even if a later tier is held: with tiers 0 and 2 held and 1 not, the
        // result is 1.
        if (!held) return static_cast<int>(i);
    }
    return static_cast<int>(pieces.size());
}
