#pragma once
// A label's text split into styled runs, with the sprites it embeds.
//
// Tags (names in any case; a tag that is not understood stays in the text as written):
//   <sprite="NAME" index=N>   the sprite N of the sheet NAME (SpriteSheetRegistry); the name may
//                             also be unquoted (not a number); index 0 when left out
//   <size=N> <size=N%> </size> font size in points, or in percent of the label's own size
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=#RGBA> <color=NAME> </color>
//                             NAME one of black, blue, green, orange, purple, red, white, yellow
//   <br>                      a line break, as is a newline character
// Closing tags pop the latest open size or colour (a closing tag with none open does nothing).
// The text of all runs is kept in one buffer, so parsing again into the same object allocates
// nothing once it has grown.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RichTextRunType { Text = 0, Sprite = 1, LineBreak = 2 };

struct RichTextRun {
    RichTextRunType type = RichTextRunType::Text;
    int start = 0;   // Text runs: the run's bytes (UTF-8) in the buffer
    int length = 0;
    float fontSize = 0;
    Color color = Color::White();
    int sprite = -1;  // Sprite runs: index into the sprites
};

struct RichTextSprite {
    int nameStart = 0;  // the sheet's name in the buffer
    int nameLength = 0;
    int index = 0;
    Ref<Sprite> sprite;  // resolved while parsing; null when the sheet or the index is missing
    int run = -1;          // the run that shows it
};

class RichText {
public:
    RichText() = default;
    static RichText Parse(std::string_view text, float fontSize, Color color, bool richText = true);
    // Parses into this object, reusing its storage. Without `richText` the text is taken as it is
    // (only newlines break lines).
    void Assign(std::string_view text, float fontSize, Color color, bool richText = true);

    const std::vector<RichTextRun>& Runs() const { return runs; }
    const std::vector<RichTextSprite>& Sprites() const { return sprites; }
    std::string_view TextOf(const RichTextRun& run) const;
    std::string_view SheetNameOf(const RichTextSprite& sprite) const;
    // The text without tags: runs joined, line breaks as newlines, sprites left out.
    std::string PlainText() const;
    int LineCount() const;

private:
    void AddText(std::string_view text, float fontSize, Color color);
    void AddLineBreak(float fontSize, Color color);
    bool ApplyTag(std::string_view tag, float baseSize, Color baseColor);

    std::string buffer;
    std::vector<RichTextRun> runs;
    std::vector<RichTextSprite> sprites;
    std::vector<float> sizeStack;
    std::vector<Color> colorStack;
};

}  // namespace engine
