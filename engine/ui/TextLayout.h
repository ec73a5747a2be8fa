#pragma once
// Places the glyphs and inline sprites of a label's rich text in its rectangle.
//
// Lines break at newlines and <br>; with Wrap, also where the next word would pass the right
// edge (between words, or anywhere next to a wide CJK character; a word longer than the line is
// cut where it must). Spaces at the end of a wrapped line take no room. A line is as tall as its
// tallest run's line height times `lineSpacing`. Lines are aligned inside the rectangle by
// `alignment`; with Truncate, lines whose bottom would pass the rectangle's bottom are left out
// (the first line always stays). An inline sprite is a square of its run's font size (wider or
// narrower as the sprite's own proportions say), standing on the baseline.
//
// Best fit tries whole font sizes from `maxSize` down to `minSize` (the label's sizes scaled
// alike) and takes the largest whose lines all fit in the rectangle (and, without wrapping, fit
// its width); the smallest when none fits.

#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <vector>

namespace engine {

class Sprite;

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
    Rect rect;  // in the label's own space
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float fontSize = 36;  // the label's own size (what best fit scales from)
};

struct LaidGlyph {
    char32_t codePoint = 0;
    float size = 0;       // pixels
    float x = 0, y = 0;   // the pen on the baseline, in the label's space
    GlyphMetrics metrics;
    Color color;
    Sprite* sprite = nullptr;  // an inline sprite (codePoint 0)
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    int lineCount = 0;        // lines shown
    float width = 0;          // of the widest shown line
    float height = 0;         // of the shown lines
    float scale = 1;          // font sizes were multiplied by this (best fit)
    bool truncated = false;   // lines were left out
};

// Lays `text` out into `out` (its storage is reused).
void LayoutText(const RichText& text, Font& font, const TextSettings& settings, TextLayoutResult& out);

// Decodes the UTF-8 sequence at `p` (invalid bytes give U+FFFD), advancing `p`.
char32_t DecodeUtf8(const char*& p, const char* end);

}  // namespace engine
