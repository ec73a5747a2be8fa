#pragma once
// A named set of sprites reached by index (or by sprite name): what a rich-text sprite tag
// `<sprite="NAME" index=N>` names. The sheet owns its sprites.

#include "engine/core/Object.h"
#include "engine/ui/UiSprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteSheet : public Object {
public:
    explicit SpriteSheet(std::string sheetName) : Object(std::move(sheetName)) {}

    // Appends a sprite; its index is the count before the call.
    UiSprite* Add(std::string spriteName, Vector2 pixelSize);
    int Count() const { return static_cast<int>(sprites.size()); }
    // Null for an index outside [0, Count()).
    UiSprite* Get(int index) const;
    // The first sprite of that name; null when none.
    UiSprite* Find(std::string_view spriteName) const;

private:
    std::vector<std::unique_ptr<UiSprite>> sprites;
};

}  // namespace engine
