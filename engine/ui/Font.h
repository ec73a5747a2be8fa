#pragma once
// What the UI's text layout asks of a font: line metrics and each glyph's advance for a size in
// pixels. The headless build answers with fixed metrics (FixedFont), so layouts are the same on
// every machine; the window installs a font with real glyphs (FreeType) as the default.
//
// A label names its font by a FontData asset (the file's bytes); fonts made from those bytes are
// found through Font::For, which asks the installed font factory (none headless: the default).

#include <memory>

namespace engine {

class FontData;

struct GlyphMetrics {
    float advance = 0;  // pen movement to the next glyph, pixels
    // The glyph's ink box relative to the pen on the baseline (y up), pixels.
    float left = 0, bottom = 0, width = 0, height = 0;
};

class Font {
public:
    virtual ~Font() = default;
    // Distance from the baseline up to the top of the line, and down to its bottom (positive).
    virtual float Ascent(float size) const = 0;
    virtual float Descent(float size) const = 0;
    // Baseline to baseline of single-spaced lines.
    virtual float LineHeight(float size) const { return Ascent(size) + Descent(size); }
    // False when the font has no glyph for the code point (it is then drawn as nothing, with the
    // metrics of a space).
    virtual bool Glyph(char32_t codePoint, float size, GlyphMetrics& out) = 0;

    // The default font (the fixed one until another is installed), and the font made from a
    // label's font asset (the default for null or when no factory is installed).
    static Font& Default();
    static void SetDefault(Font* font);  // null: back to the fixed font
    static Font& For(const FontData* data);
    using Factory = std::unique_ptr<Font> (*)(const FontData& data);
    static void SetFactory(Factory factory);
    // Forgets the fonts made from assets (their assets may be freed).
    static void ClearCache();
};

// Fixed metrics: ascent 0.8 and descent 0.2 of the size; advance 0.5 of the size for narrow
// (Latin and other alphabetic) characters, 1.0 for wide ones (CJK, full-width forms), 0 for
// control characters; the ink box fills the advance between baseline and 0.7 of the size.
class FixedFont : public Font {
public:
    float Ascent(float size) const override { return size * 0.8f; }
    float Descent(float size) const override { return size * 0.2f; }
    bool Glyph(char32_t codePoint, float size, GlyphMetrics& out) override;

    static bool IsWide(char32_t codePoint);
};

}  // namespace engine
