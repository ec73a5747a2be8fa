/*
 * Keeps sprites in index order as handles, with a second list that holds just the sprites the
 * sheet must free.
 */
#include "engine/ui/SpriteSheet.h"

namespace engine {

void SpriteSheet::Add(Sprite* sprite) { sprites.emplace_back(sprite); }

Sprite* SpriteSheet::Add(std::unique_ptr<Sprite> sprite) {
    Sprite* raw = sprite.get();
    // A null sprite is not owned but still takes an index, so those added after it keep their
    // expected numbers.
    if (raw) owned.push_back(std::move(sprite));
    sprites.emplace_back(raw);
    return raw;
}

Sprite* SpriteSheet::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return sprites[static_cast<std::size_t>(index)].Get();
}

Sprite* SpriteSheet::Find(std::string_view spriteName) const {
    for (const auto& s : sprites)
        if (s && s->name == spriteName) return s.Get();
    return nullptr;
}

}  // namespace engine
