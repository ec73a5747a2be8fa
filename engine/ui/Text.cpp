#include "engine/ui/Text.h"

#include "engine/ui/SpriteSheetRegistry.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == value) return;
    value = std::move(text);
    dirty = true;
}

const RichText& Text::Parsed() const {
    const unsigned generation = SpriteSheetRegistry::Generation();
    const bool sameColor = parsedColor.r == color.r && parsedColor.g == color.g && parsedColor.b == color.b &&
                           parsedColor.a == color.a;
    if (dirty || parsedSize != fontSize || !sameColor || parsedRich != richText || parsedGeneration != generation) {
        parsed.Assign(value, fontSize, color, richText);
        dirty = false;
        parsedSize = fontSize;
        parsedColor = color;
        parsedRich = richText;
        parsedGeneration = generation;
    }
    return parsed;
}

}  // namespace engine
