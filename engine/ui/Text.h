#pragma once
// A text label. With `richText` its text may carry tags (see RichText): sizes, colours, line
// breaks and embedded sprites from registered sprite sheets. The parsed runs are kept and parsed
// again only when the text, size, colour or rich-text switch changed, or a sprite sheet was
// registered or removed since.
//
// How it is laid out in its rectangle (TextLayout): its font (a font asset by address; none: the
// default font), alignment, wrapping, vertical overflow, line spacing and best fit. Layout() is
// kept and done again only when the parsed runs, the rectangle, a layout field or the font
// changed.

#include "engine/assets/FontData.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    Text() = default;

    const std::string& text() const { return value; }
    void SetText(std::string text);

    float fontSize = 36;
    bool richText = true;
    Ref<FontData> font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    static constexpr auto Fields();  // listed in Text.cpp
    using FieldsInSource = void;

    // The runs and sprites of the current text.
    const RichText& Parsed() const;
    // The glyphs placed in the label's rectangle (its own space), with the font that measured them.
    const TextLayoutResult& Layout() const;
    Font& LayoutFont() const;
    // Moves on whenever Layout() gave a new result, so that drawn glyphs can be kept until then.
    unsigned LayoutVersion() const { return layoutCount; }
    // Width and height the text needs without wrapping or truncation (at the label's size).
    float PreferredWidth() const;
    float PreferredHeight() const;

private:
    TextSettings Settings() const;

    std::string value;
    mutable RichText parsed;
    mutable bool dirty = true;
    mutable float parsedSize = 0;
    mutable Color parsedColor;
    mutable bool parsedRich = true;
    mutable unsigned parsedGeneration = 0;
    mutable unsigned parseCount = 0;  // counts parses, so the layout knows when to redo

    mutable TextLayoutResult layout;
    mutable TextSettings laidSettings;
    mutable unsigned laidParse = ~0u;
    mutable const Font* laidFont = nullptr;
    mutable unsigned layoutCount = 0;
};

}  // namespace engine
