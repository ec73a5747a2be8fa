/*
 * Turns rich text into positioned glyphs by way of two working lists. Collect flattens the runs
 * into one item per character, sprite or newline, Break cuts that list into lines, and LayoutText
 * walks the lines with a pen and copies out what is to be drawn. A line holds only indexes into
 * the items, so every Collect must be followed by a Break before the lines are read. Best fit
 * repeats Collect and Break for each size it tries, then both run once more at the chosen size.
 */
#include "engine/ui/TextLayout.h"

#include "engine/io/Utf8.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The lead byte gives its low bits and each later byte adds six more. For E3 81 82 the value goes
// 0x3, 0xC1, 0x3042. The caller must make sure that p is before end.
char32_t DecodeUtf8(const char*& p, const char* end) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const auto* e = reinterpret_cast<const unsigned char*>(end);
    const std::size_t n = Utf8::ValidSequenceLength(u, e);
    if (n == 0) {
        // The bad bytes are stepped over here; if p stayed put, the loop in Collect would not end.
        p += Utf8::InvalidSequenceLength(u, e);
        return 0xFFFD;
    }
    char32_t c = n == 1 ? u[0] : n == 2 ? (u[0] & 0x1F) : n == 3 ? (u[0] & 0x0F) : (u[0] & 0x07);
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (u[i] & 0x3F);
    p += n;
    return c;
}

namespace {

// One unit of layout, which is never split across lines. The space and wide flags are worked out
// once in Collect, and Break decides from them where a line may end.
struct Item {
    LaidGlyph glyph;
    bool lineBreak = false;
    bool space = false;
    bool wide = false;
};

void Collect(const RichText& text, Font& font, float scale, std::vector<Item>& items) {
    items.clear();
    const auto& sprites = text.Sprites();
    for (const RichTextRun& run : text.Runs()) {
        // The floor of one pixel keeps a strongly scaled-down run from reaching a size of zero.
        const float size = std::max(run.fontSize * scale, 1.0f);
        if (run.type == RichTextRunType::LineBreak) {
            Item it;
            it.lineBreak = true;
            it.glyph.size = size;
            items.push_back(it);
        } else if (run.type == RichTextRunType::Sprite) {
            Item it;
            it.glyph.size = size;
            it.glyph.color = Color::White();
            // An index out of range gives a null sprite, which still takes a square of the run's
            // size.
            Sprite* sprite = run.sprite >= 0 && run.sprite < static_cast<int>(sprites.size()) ? sprites[static_cast<std::size_t>(run.sprite)].sprite.Get() : nullptr;
            it.glyph.sprite = sprite;
            float aspect = 1;
            // A sprite of 64 by 32 has aspect 2, so at size 20 it advances the pen by 40. A height
            // of zero keeps the aspect at 1 and avoids the division.
            if (sprite && sprite->Size().y > 0) aspect = sprite->Size().x / sprite->Size().y;
            it.glyph.metrics = {size * aspect, 0, -font.Descent(size) * 0.5f, size * aspect, size};
            items.push_back(it);
        } else {
            const std::string_view s = text.TextOf(run);
            const char* p = s.data();
            const char* end = p + s.size();
            while (p < end) {
                Item it;
                it.glyph.codePoint = DecodeUtf8(p, end);
                it.glyph.size = size;
                it.glyph.color = run.color;
                if (!font.Glyph(it.glyph.codePoint, size, it.glyph.metrics)) {
                    GlyphMetrics space;
                    font.Glyph(U' ', size, space);
                    // A character the font lacks becomes a gap as wide as a space: with no width
                    // of its own it moves the pen but is not put out.
                    it.glyph.metrics = {space.advance, 0, 0, 0, 0};
                }
                it.space = it.glyph.codePoint == U' ' || it.glyph.codePoint == U'\t' || it.glyph.codePoint == 0x3000;
                it.wide = FixedFont::IsWide(it.glyph.codePoint);
                items.push_back(it);
            }
        }
    }
}

struct Line {
    // The range is half open, so an empty line has begin equal to end.
    std::size_t begin = 0, end = 0;  // items
    float width = 0;
    float ascent = 0, height = 0;
};

// Splits the items into lines.
void Break(const std::vector<Item>& items, Font& font, const TextSettings& s, float baseSize, std::vector<Line>& lines) {
    lines.clear();
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float limit = s.rect.width;
    Line line;
    float width = 0;
    std::size_t lastBreak = 0;  // an item index where a new line may start (0: none yet)
    // Ends the current line before item end and starts the next at item next. The two differ only
    // at a newline, which belongs to neither line. The width stops at the last item that is not a
    // space, so trailing spaces affect neither alignment nor fit.
    auto close = [&](std::size_t end, std::size_t next) {
        line.end = end;
        float w = 0, trimmed = 0;
        for (std::size_t i = line.begin; i < end; ++i) {
            w += items[i].glyph.metrics.advance;
            if (!items[i].space) trimmed = w;
        }
        line.width = trimmed;
        lines.push_back(line);
        line = Line{};
        line.begin = next;
        width = 0;
        lastBreak = 0;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.lineBreak) {
            close(i, i + 1);
            continue;
        }
        const float advance = it.glyph.metrics.advance;
        // A space never starts a new line, however far it runs past the edge. The first item of a
        // line is let in even when it is too wide, since closing there would leave an empty line.
        // The small margin absorbs rounding in the summed advances.
        if (wrap && !it.space && i > line.begin && width + advance > limit + 0.001f) {
            if (lastBreak > line.begin) {
                const std::size_t at = lastBreak;
                close(at, at);
                // The items after the break move to the new line, so their advances are counted
                // again. With a limit of 100 and advances of 30, "a bcd" overflows at c: the first
                // line keeps "a ", b carries 30 over, and c brings the width to 60.
                for (std::size_t k = at; k < i; ++k) width += items[k].glyph.metrics.advance;
            } else {
                close(i, i);
            }
        }
        width += advance;
        // A line may break after a space, and before or after a wide character.
        if (it.space) lastBreak = i + 1;
        else if (it.wide) lastBreak = i + 1;
        if (i + 1 < items.size() && items[i + 1].wide && !it.space) lastBreak = std::max(lastBreak, i + 1);
    }
    // The last line has no newline to close it. This also means that empty text gives one line,
    // and text ending in a newline gives an empty last line.
    close(items.size(), items.size());
    for (Line& l : lines) {
        float ascent = 0, height = 0;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const float size = items[i].glyph.size;
            ascent = std::max(ascent, font.Ascent(size));
            height = std::max(height, font.LineHeight(size));
        }
        if (height == 0) {  // an empty line is as tall as the label's size
            ascent = font.Ascent(baseSize);
            height = font.LineHeight(baseSize);
        }
        l.ascent = ascent;
        // Spacing scales the height but not the ascent, so it moves the following lines and leaves
        // the first baseline where it was.
        l.height = height * s.lineSpacing;
    }
}

float TotalHeight(const std::vector<Line>& lines, std::size_t count) {
    float h = 0;
    for (std::size_t i = 0; i < count; ++i) h += lines[i].height;
    return h;
}

// The width matters even with wrapping, because a single item wider than the rectangle still gets
// a line of its own.
bool Fits(const std::vector<Line>& lines, const TextSettings& s) {
    if (TotalHeight(lines, lines.size()) > s.rect.height + 0.001f) return false;
    for (const Line& l : lines)
        if (l.width > s.rect.width + 0.001f) return false;
    return true;
}

}  // namespace

void LayoutText(const RichText& text, Font& font, const TextSettings& s, TextLayoutResult& out) {
    // Kept between calls on each thread so that their storage is reused; Collect and Break clear
    // them before filling.
    thread_local std::vector<Item> items;
    thread_local std::vector<Line> lines;
    out.glyphs.clear();
    out.scale = 1;
    float baseSize = s.fontSize;
    if (s.bestFit && s.fontSize > 0) {
        // The range is forced to hold at least one size of 1 or more; a minimum above the maximum
        // comes down to it.
        const int hi = std::max(s.maxSize, 1), lo = std::clamp(s.minSize, 1, hi);
        int best = lo;
        // Halving relies on every size below a fitting one fitting too. From 10 to 40 it tries 25;
        // if that fits, it goes on with 26 to 40 and tries 33.
        int a = lo, b = hi;  // the largest size that fits, by halving
        while (a <= b) {
            const int mid = (a + b) / 2;
            Collect(text, font, static_cast<float>(mid) / s.fontSize, items);
            Break(items, font, s, static_cast<float>(mid), lines);
            if (Fits(lines, s)) {
                best = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
        out.scale = static_cast<float>(best) / s.fontSize;
        baseSize = static_cast<float>(best);
    }
    // The last size tried need not be the best one, so the lists are built again.
    Collect(text, font, out.scale, items);
    Break(items, font, s, baseSize, lines);

    std::size_t shown = lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        float h = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            h += lines[i].height;
            // With a height of 50 and lines of 20, the sum reaches 60 at the third line, so two
            // are shown.
            if (i > 0 && h > s.rect.height + 0.001f) {
                shown = i;
                break;
            }
        }
    }
    out.truncated = shown < lines.size();
    out.lineCount = static_cast<int>(shown);
    out.height = TotalHeight(lines, shown);
    out.width = 0;
    const int anchor = static_cast<int>(s.alignment);
    // The anchor values run row by row: 5, MiddleRight, gives column 2 and row 1.
    const int column = anchor % 3, row = anchor / 3;
    float top = s.rect.YMax();
    // Text taller than the rectangle gives a negative gap, so it sticks out equally above and
    // below.
    if (row == 1) top = s.rect.YMax() - (s.rect.height - out.height) * 0.5f;
    else if (row == 2) top = s.rect.YMin() + out.height;
    float y = top;
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& l = lines[li];
        out.width = std::max(out.width, l.width);
        const float baseline = y - l.ascent;
        float x = s.rect.XMin();
        if (column == 1) x = s.rect.XMin() + (s.rect.width - l.width) * 0.5f;
        else if (column == 2) x = s.rect.XMax() - l.width;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            LaidGlyph g = items[i].glyph;
            g.x = x;
            g.y = baseline;
            x += g.metrics.advance;
            // Spaces have already moved the pen, so leaving out items with nothing to draw shifts
            // no later glyph.
            if (g.metrics.width > 0 || g.sprite) out.glyphs.push_back(g);
        }
        y -= l.height;
    }
}

}  // namespace engine
