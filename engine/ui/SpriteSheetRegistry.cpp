#include "engine/ui/SpriteSheetRegistry.h"

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using SheetMap = std::unordered_map<std::string, Ref<SpriteSheet>, NameHash, std::equal_to<>>;

unsigned generation = 0;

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
    return sheet ? sheet->Get(index) : nullptr;
}

int SpriteSheetRegistry::Count() { return static_cast<int>(Sheets().size()); }

void SpriteSheetRegistry::Clear() {
    Sheets().clear();
    ++generation;
}

unsigned SpriteSheetRegistry::Generation() { return generation; }

}  // namespace engine
