// Laying out a label's rich text with the fixed headless metrics: a narrow glyph advances half
// the size, a wide (CJK) one the whole size, a line is the size tall.
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

TextLayoutResult Lay(const std::string& text, TextSettings s, float size = 10) {
    FixedFont font;
    s.fontSize = size;
    TextLayoutResult out;
    LayoutText(RichText::Parse(text, size, Color::White()), font, s, out);
    return out;
}

TextSettings Box(float w, float h, TextAnchor a = TextAnchor::UpperLeft) {
    TextSettings s;
    s.rect = Rect{0, 0, w, h};
    s.alignment = a;
    return s;
}

TEST(TextLayout, WrapsBetweenWordsAndNextToWideCharacters) {
    struct Case {
        const char* text;
        float width;
        int lines;
        float widest;
    };
    const Case cases[] = {
        {"ab cd", 100, 1, 25},     // fits
        {"ab cd", 22, 2, 10},      // breaks at the space; the space takes no room
        {"abcdef", 12, 3, 10},     // a word longer than the line is cut
        {"行星行星", 25, 2, 20},    // CJK breaks between characters
        {"ab\ncd<br>e", 100, 3, 10},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay(c.text, Box(c.width, 1000));
        EXPECT_EQ(r.lineCount, c.lines) << c.text;
        EXPECT_FLOAT_EQ(r.width, c.widest) << c.text;
    }
    TextSettings overflow = Box(10, 1000);
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("ab cd ef", overflow).lineCount, 1);
}

TEST(TextLayout, AlignsLinesInTheRectangle) {
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    // One line "ab" (10 wide, 10 tall, ascent 8) in a 100 x 50 box from (0, 0).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 42},   {TextAnchor::UpperRight, 90, 42},
        {TextAnchor::MiddleCenter, 45, 22}, {TextAnchor::LowerLeft, 0, 2},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay("ab", Box(100, 50, c.anchor));
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(r.glyphs[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.glyphs[0].y, c.baseline) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, TruncatesLinesBelowTheBottomButKeepsTheFirst) {
    EXPECT_EQ(Lay("a\nb\nc", Box(100, 25)).lineCount, 2);
    EXPECT_TRUE(Lay("a\nb\nc", Box(100, 25)).truncated);
    EXPECT_EQ(Lay("a\nb", Box(100, 3)).lineCount, 1);
    TextSettings overflow = Box(100, 25);
    overflow.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("a\nb\nc", overflow).lineCount, 3);
    TextSettings spaced = Box(100, 1000);
    spaced.lineSpacing = 2;
    EXPECT_FLOAT_EQ(Lay("a\nb", spaced).height, 40);
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFits) {
    TextSettings s = Box(40, 100);
    s.bestFit = true;
    s.minSize = 4;
    s.maxSize = 30;
    // "abcd" without wrapping room: 4 glyphs of half the size must fit 40 wide -> 20.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayoutResult r = Lay("abcd", s, 10);
    EXPECT_FLOAT_EQ(r.scale, 2.0f);
    EXPECT_FLOAT_EQ(r.glyphs[0].size, 20);
    // Nothing fits: the smallest size.
    s.rect = Rect{0, 0, 1, 1};
    EXPECT_FLOAT_EQ(Lay("abcd", s, 10).scale, 0.4f);
}

TEST(TextLayout, RunsKeepTheirSizesAndColours) {
    const TextLayoutResult r = Lay("a<size=20><color=red>b</color></size>", Box(100, 100));
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(r.glyphs[1].size, 20);
    EXPECT_FLOAT_EQ(r.glyphs[1].x, 5);
    EXPECT_FLOAT_EQ(r.glyphs[1].color.g, 0);
    EXPECT_FLOAT_EQ(r.glyphs[0].y, r.glyphs[1].y);  // one baseline, below the taller run's ascent
    EXPECT_FLOAT_EQ(r.glyphs[0].y, 100 - 16);
}

}  // namespace
