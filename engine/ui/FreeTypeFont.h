#pragma once
// A font with real glyphs: FreeType rasterises each glyph (per code point and whole pixel size)
// once, into the shared glyph atlas, the first time it is measured or drawn. The atlas is one
// texture of white pixels whose alpha is the glyph's coverage; when it is full it is cleared and
// fills again with what is drawn next (Generation() moves on, so drawers ask again).
//
// The UI's default font is the system's WenQuanYi Micro Hei (package fonts-wqy-microhei), which
// holds the game's Chinese texts; FindSystemFont looks for it under /usr/share/fonts.

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlyphAtlas {
public:
    static constexpr int SIZE = 1024;
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, row 0 at the top
    };
    static GlyphAtlas& Shared();

    // Places a coverage bitmap (rows from the top); false when it does not fit even after clearing.
    bool Place(int width, int height, const unsigned char* coverage, int pitch, Area& out);
    void Clear();
    // RGBA rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    std::uint32_t Version() const { return version; }
    std::uint32_t Generation() const { return generation; }

private:
    GlyphAtlas();
    std::vector<std::uint8_t> pixels;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    std::uint32_t version = 1, generation = 1;
};

class FreeTypeFont : public Font {
public:
    // Null (logged) when the bytes are not a font FreeType reads.
    static std::unique_ptr<FreeTypeFont> FromBytes(std::vector<std::uint8_t> bytes, const std::string& name);
    static std::unique_ptr<FreeTypeFont> FromFile(const std::filesystem::path& path);
    // The system font's file, or empty when it is not installed.
    static std::filesystem::path FindSystemFont();

    ~FreeTypeFont() override;

    float Ascent(float size) const override;
    float Descent(float size) const override;
    float LineHeight(float size) const override;
    bool Glyph(char32_t codePoint, float size, GlyphMetrics& out) override;

    struct Drawn {
        GlyphAtlas::Area area;
        float left = 0, bottom = 0;  // of the bitmap relative to the pen, pixels (y up)
        bool ink = false;
    };
    // The glyph's place in the atlas (rasterised now when needed); false when the font lacks it.
    bool Draw(char32_t codePoint, float size, Drawn& out);

private:
    FreeTypeFont() = default;
    struct Cached {
        GlyphMetrics metrics;
        Drawn drawn;
        bool exists = false;
        std::uint32_t generation = 0;  // of the atlas when placed (0: not placed)
    };
    Cached* Load(char32_t codePoint, int pixels, bool place);
    bool SetSize(int pixels) const;

    struct Face;
    std::unique_ptr<Face> face;
    std::vector<std::uint8_t> bytes;
    std::unordered_map<std::uint64_t, Cached> glyphs;
    float ascender = 0.8f, descender = 0.2f, height = 1.0f;  // in ems
};

}  // namespace engine
