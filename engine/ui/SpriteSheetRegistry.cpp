/*
 * Maps names to sheet handles in process-wide tables and lets a resolver supply sheets on demand.
 * FindSprite tries the table first and then asks the resolver, noting the name so that a failed
 * lookup is not repeated for each label. Register, Unregister and Clear advance the generation,
 * which tells users of old results to look again.
 */
#include "engine/ui/SpriteSheetRegistry.h"

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// The `is_transparent` mark, together with `std::equal_to<>`, allows lookups by string_view
// without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using SheetMap = std::unordered_map<std::string, Ref<SpriteSheet>, NameHash, std::equal_to<>>;

unsigned generation = 0;

std::function<SpriteSheet*(std::string_view)>& Resolver() {
    // Allocated once and not freed, so it can still be used while other static objects are being
    // destroyed.
    static auto* resolver = new std::function<SpriteSheet*(std::string_view)>();
    return *resolver;
}

// Names the resolver was asked for already (found or not): asked once each.
std::unordered_set<std::string, NameHash, std::equal_to<>>& Asked() {
    static auto* asked = new std::unordered_set<std::string, NameHash, std::equal_to<>>();
    return *asked;
}

SheetMap& Sheets() {
    static auto* sheets = new SheetMap();  // outlives every static object
    return *sheets;
}

}  // namespace

void SpriteSheetRegistry::Register(SpriteSheet* sheet) {
    if (!sheet) return;
    Sheets()[sheet->name] = Ref<SpriteSheet>(sheet);
    ++generation;
}

bool SpriteSheetRegistry::Unregister(std::string_view name) {
    auto& sheets = Sheets();
    auto it = sheets.find(name);
    if (it == sheets.end()) return false;
    sheets.erase(it);
    // Lets the resolver be asked for this name again once the sheet is gone.
    Asked().erase(std::string(name));
    ++generation;
    return true;
}

SpriteSheet* SpriteSheetRegistry::Find(std::string_view name) {
    auto& sheets = Sheets();
    auto it = sheets.find(name);
    return it == sheets.end() ? nullptr : it->second.Get();
}

Sprite* SpriteSheetRegistry::FindSprite(std::string_view sheetName, int index) {
    SpriteSheet* sheet = Find(sheetName);
    if (!sheet && Resolver() && !Asked().count(sheetName)) {
        // Noted before the call, so a resolver that looks up the same name itself does not
        // recurse. The returned sheet serves this call; later ones find it only if it was
        // registered.
        Asked().emplace(sheetName);
        sheet = Resolver()(sheetName);
    }
    return sheet ? sheet->Get(index) : nullptr;
}

int SpriteSheetRegistry::Count() { return static_cast<int>(Sheets().size()); }

void SpriteSheetRegistry::Clear() {
    Sheets().clear();
    Asked().clear();
    ++generation;
}

void SpriteSheetRegistry::SetResolver(std::function<SpriteSheet*(std::string_view name)> resolver) {
    Resolver() = std::move(resolver);
    // Names the previous resolver could not supply get another chance with the new one.
    Asked().clear();
}

unsigned SpriteSheetRegistry::Generation() { return generation; }

}  // namespace engine
