#include "engine/ui/SpriteSheet.h"

namespace engine {

UiSprite* SpriteSheet::Add(std::string spriteName, Vector2 pixelSize) {
    sprites.push_back(std::make_unique<UiSprite>(std::move(spriteName), pixelSize));
    return sprites.back().get();
}

UiSprite* SpriteSheet::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return sprites[static_cast<std::size_t>(index)].get();
}

UiSprite* SpriteSheet::Find(std::string_view spriteName) const {
    for (const auto& s : sprites)
        if (s->name == spriteName) return s.get();
    return nullptr;
}

}  // namespace engine
