#pragma once
// A named set of sprites reached by index (or by sprite name): what a rich-text sprite tag
// `<sprite="NAME" index=N>` names. A sheet holds sprites loaded elsewhere by handle (a destroyed
// one reads as missing), or owns sprites made for it.

#include "engine/render/Sprite.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteSheet : public Object {
public:
    explicit SpriteSheet(std::string sheetName) : Object(std::move(sheetName)) {}

    // Appends a sprite held by handle; its index is the count before the call.
    void Add(Sprite* sprite);
    // Appends a sprite the sheet owns, and returns it.
    Sprite* Add(std::unique_ptr<Sprite> sprite);
    int Count() const { return static_cast<int>(sprites.size()); }
    // Null for an index outside [0, Count()), or a sprite that was destroyed.
    Sprite* Get(int index) const;
    // The first sprite of that name; null when none.
    Sprite* Find(std::string_view spriteName) const;

private:
    std::vector<Ref<Sprite>> sprites;
    std::vector<std::unique_ptr<Sprite>> owned;
};

}  // namespace engine
