/*
 * Produces a label's parsed runs and glyph layout on demand and caches both. Layout() first asks
 * Parsed(), which parses again if its inputs changed and then advances parseCount; that count, the
 * settings and the font decide whether the layout is redone. The caches are mutable so that const
 * readers can refresh them. The preferred sizes share the parsed runs but lay them out into a
 * local result, leaving the cached layout alone.
 */
#include "engine/ui/Text.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSheetRegistry.h"

constexpr auto engine::Text::Fields() {
    // The text is listed as a property so that loading goes through SetText and marks the runs as
    // out of date.
    return std::tuple_cat(Graphic::Fields(),
                          FieldList(Property("text", &Text::text, &Text::SetText), Field("fontSize", &Text::fontSize),
                                    Field("richText", &Text::richText), Field("font", &Text::font),
                                    Field("alignment", &Text::alignment),
                                    Field("horizontalOverflow", &Text::horizontalOverflow),
                                    Field("verticalOverflow", &Text::verticalOverflow),
                                    Field("lineSpacing", &Text::lineSpacing),
                                    Field("resizeTextForBestFit", &Text::resizeTextForBestFit),
                                    Field("resizeTextMinSize", &Text::resizeTextMinSize),
                                    Field("resizeTextMaxSize", &Text::resizeTextMaxSize)));
}

namespace engine {
namespace {

// Has to cover each field that Settings() fills in; one left out would let Layout() return a stale
// result when it changes.
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.rect == b.rect && a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.fontSize == b.fontSize;
}

}  // namespace

void Text::SetText(std::string text) {
    if (text == value) return;
    value = std::move(text);
    dirty = true;
}

const RichText& Text::Parsed() const {
    const unsigned generation = SpriteSheetRegistry::Generation();
    const bool sameColor = parsedColor.r == color.r && parsedColor.g == color.g && parsedColor.b == color.b &&
                           parsedColor.a == color.a;
    // Size, colour and the rich-text switch can be assigned directly, without a setter, so changes
    // are found by comparing with the values of the last parse. The generation covers sprite tags
    // whose sheet has come or gone.
    if (dirty || parsedSize != fontSize || !sameColor || parsedRich != richText || parsedGeneration != generation) {
        parsed.Assign(value, fontSize, color, richText);
        dirty = false;
        parsedSize = fontSize;
        parsedColor = color;
        parsedRich = richText;
        parsedGeneration = generation;
        ++parseCount;
    }
    return parsed;
}

TextSettings Text::Settings() const {
    TextSettings s;
    // Without a RectTransform the rectangle keeps its default value.
    if (const RectTransform* rt = rectTransform()) s.rect = rt->rect();
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.fontSize = fontSize;
    return s;
}

Font& Text::LayoutFont() const { return Font::For(font.Get()); }

const TextLayoutResult& Text::Layout() const {
    // Must come before the comparison below, because it may advance parseCount.
    const RichText& runs = Parsed();
    const TextSettings s = Settings();
    Font& f = LayoutFont();
    // laidParse starts at the largest unsigned value while parseCount is 1 after the first parse,
    // so the first call always lays out.
    if (laidParse != parseCount || laidFont != &f || !Same(s, laidSettings)) {
        LayoutText(runs, f, s, layout);
        laidParse = parseCount;
        laidFont = &f;
        laidSettings = s;
        // LayoutVersion() reports this count, so a caller must call Layout() before comparing
        // versions.
        ++layoutCount;
    }
    return layout;
}

float Text::PreferredWidth() const {
    TextSettings s = Settings();
    // With wrapping off, the width does not depend on the current rectangle's width; with best fit
    // off, the text is measured at fontSize.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    TextLayoutResult r;
    LayoutText(Parsed(), LayoutFont(), s, r);
    return r.width;
}

float Text::PreferredHeight() const {
    TextSettings s = Settings();
    // The horizontal mode is left as set, so a wrapping label gets the height of its lines as
    // broken at the current width.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    TextLayoutResult r;
    LayoutText(Parsed(), LayoutFont(), s, r);
    return r.height;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Text)
