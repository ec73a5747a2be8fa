#pragma once
// A text label. With `richText` its text may carry tags (see RichText): sizes, colours, line
// breaks and embedded sprites from registered sprite sheets. The parsed runs are kept and parsed
// again only when the text, size, colour or rich-text switch changed, or a sprite sheet was
// registered or removed since.

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    Text() = default;

    const std::string& text() const { return value; }
    void SetText(std::string text);

    float fontSize = 36;
    bool richText = true;

    static constexpr auto Fields() {
        return std::tuple_cat(Graphic::Fields(),
                              FieldList(Property("text", &Text::text, &Text::SetText), Field("fontSize", &Text::fontSize),
                                        Field("richText", &Text::richText)));
    }

    // The runs and sprites of the current text.
    const RichText& Parsed() const;

private:
    std::string value;
    mutable RichText parsed;
    mutable bool dirty = true;
    mutable float parsedSize = 0;
    mutable Color parsedColor;
    mutable bool parsedRich = true;
    mutable unsigned parsedGeneration = 0;
};

}  // namespace engine
