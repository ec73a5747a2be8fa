/*
 * Turns font files into measured and rasterised glyphs. FromFile hands the file's bytes to
 * FromBytes, which opens the face; Glyph and Draw both go through Load, which caches by code point
 * and whole pixel size, and only Draw makes it render a bitmap and place it in the atlas. The
 * fonts share one atlas, so when one of them fills and clears it, the generation moves on and the
 * others place their glyphs again at their next Draw.
 */
#include "engine/ui/FreeTypeFont.h"

#include "engine/core/Debug.h"
#include "engine/io/File.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Debug::LogError("FreeType could not be initialised: text will not be drawn.");
        return l;
    }();
    return library;
}

// Rounds to a whole size from 1 to 512: 0.3 gives 1 and 17.6 gives 18. The upper limit also keeps
// the size within the low 16 bits of Load's key.
int Pixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }

}  // namespace

struct FreeTypeFont::Face {
    FT_Face face = nullptr;
    // The size last set on the face, so that SetSize can skip repeats; 0 equals no size that
    // Pixels returns.
    mutable int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

GlyphAtlas::GlyphAtlas() : pixels(static_cast<std::size_t>(SIZE) * SIZE * 4, 0) {
    // White even where alpha is 0, so that filtering at a glyph's edge does not mix in a dark
    // colour.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    // A solid pixel at (0, 0) for untextured quads drawn with the atlas.
    pixels[3] = 255;
}

GlyphAtlas& GlyphAtlas::Shared() {
    static auto* atlas = new GlyphAtlas();  // outlives every static object
    return *atlas;
}

// Only alpha is reset, since the colour stays white. Shelves restart at (1, 1), clear of the solid
// pixel. The new generation voids every area handed out before; the new version only says that the
// pixels changed.
void GlyphAtlas::Clear() {
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
    pixels[3] = 255;
    shelfX = shelfY = 1;
    shelfHeight = 0;
    ++version;
    ++generation;
}

// Fills shelves from left to right, each as high as its tallest glyph, with an empty pixel between
// neighbours: a first glyph 10 wide lands at x = 1 and the next at x = 12. It does not clear a
// full atlas itself; Load does that when this returns false.
bool GlyphAtlas::Place(int width, int height, const unsigned char* coverage, int pitch, Area& out) {
    // Refuses what would not fit even an empty atlas with a gap on both sides, so 1022 pixels is
    // the limit each way.
    if (width + 2 > SIZE || height + 2 > SIZE) return false;
    if (shelfX + width + 1 > SIZE) {
        shelfX = 1;
        shelfY += shelfHeight + 1;
        shelfHeight = 0;
    }
    if (shelfY + height + 1 > SIZE) return false;
    out = {shelfX, shelfY, width, height};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(static_cast<std::size_t>(shelfY + y) * SIZE + static_cast<std::size_t>(shelfX + x)) * 4 + 3] =
                coverage[y * pitch + x];
    shelfX += width + 1;
    shelfHeight = std::max(shelfHeight, height);
    ++version;
    return true;
}

std::unique_ptr<FreeTypeFont> FreeTypeFont::FromBytes(std::vector<std::uint8_t> bytes, const std::string& name) {
    if (!Library() || bytes.empty()) return nullptr;
    std::unique_ptr<FreeTypeFont> font(new FreeTypeFont());
    // FreeType reads this buffer in place and makes no copy, so the bytes move into the font
    // before the face is opened on them.
    font->bytes = std::move(bytes);
    font->face = std::make_unique<Face>();
    // Index 0 picks the first face when the file is a collection.
    if (FT_New_Memory_Face(Library(), font->bytes.data(), static_cast<FT_Long>(font->bytes.size()), 0, &font->face->face) != 0) {
        Debug::LogErrorFormat("The font '{0}' cannot be read.", name);
        return nullptr;
    }
    FT_Select_Charmap(font->face->face, FT_ENCODING_UNICODE);
    const FT_Face f = font->face->face;
    // A font that reports no units per em keeps the default metrics. With 1000 units, ascender
    // 900, descender -300 and height 1100, the results are 0.9, 0.3 and 1.2: the height is raised
    // to ascent plus descent so that lines do not overlap.
    if (f->units_per_EM > 0) {
        const float em = static_cast<float>(f->units_per_EM);
        font->ascender = static_cast<float>(f->ascender) / em;
        font->descender = static_cast<float>(-f->descender) / em;
        font->height = std::max(static_cast<float>(f->height) / em, font->ascender + font->descender);
    }
    return font;
}

std::unique_ptr<FreeTypeFont> FreeTypeFont::FromFile(const std::filesystem::path& path) {
    const TextResult text = File::ReadAllText(path);
    if (!text) {
        Debug::LogErrorFormat("The font file {0} cannot be read: {1}", path.string(), text.error);
        return nullptr;
    }
    return FromBytes(std::vector<std::uint8_t>(text.text.begin(), text.text.end()), path.string());
}

std::filesystem::path FreeTypeFont::FindSystemFont() {
    namespace fs = std::filesystem;
    const fs::path known = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::error_code ec;
    if (fs::is_regular_file(known, ec)) return known;
    // With the error code passed in, a missing or unreadable folder ends the loop and does not
    // throw.
    for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == "wqy-microhei.ttc") return it->path();
    return {};
}

FreeTypeFont::~FreeTypeFont() = default;

float FreeTypeFont::Ascent(float size) const { return ascender * size; }
float FreeTypeFont::Descent(float size) const { return descender * size; }
float FreeTypeFont::LineHeight(float size) const { return height * size; }

bool FreeTypeFont::SetSize(int pixels) const {
    if (face->size == pixels) return true;
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
    face->size = pixels;
    return true;
}

FreeTypeFont::Cached* FreeTypeFont::Load(char32_t codePoint, int pixels, bool place) {
    // The code point sits above 16 bits of size: U+4E00 at 16 pixels gives 0x4E000010.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 16) | static_cast<std::uint64_t>(pixels);
    auto [it, fresh] = glyphs.try_emplace(key);
    Cached& c = it->second;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const bool placed = c.generation == atlas.Generation();
    // A known entry will do when only metrics are wanted, when its place is of the present
    // generation, or when the font lacks the glyph. One measured first and drawn later goes on, to
    // be loaded again with rendering.
    if (!fresh && (!place || placed || !c.exists)) return &c;
    const FT_UInt index = FT_Get_Char_Index(face->face, codePoint);
    // Index 0 is the font's missing-glyph shape, so it counts as absent unless code point 0 itself
    // was asked for.
    if (fresh) c.exists = index != 0 || codePoint == 0;
    if (!c.exists || !SetSize(pixels)) return &c;
    if (FT_Load_Glyph(face->face, index, place ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) {
        c.exists = false;
        return &c;
    }
    const FT_GlyphSlot g = face->face->glyph;
    const float scale = 1.0f;  // metrics are in 26.6 pixels of this size
    c.metrics.advance = static_cast<float>(g->advance.x) / 64.0f * scale;
    c.metrics.left = static_cast<float>(g->metrics.horiBearingX) / 64.0f;
    c.metrics.width = static_cast<float>(g->metrics.width) / 64.0f;
    c.metrics.height = static_cast<float>(g->metrics.height) / 64.0f;
    // The bearing reaches up to the box's top, so taking off the height gives its bottom: (704 -
    // 832) / 64 = -2, two pixels below the baseline.
    c.metrics.bottom = static_cast<float>(g->metrics.horiBearingY - g->metrics.height) / 64.0f;
    if (!place) return &c;
    const FT_Bitmap& bmp = g->bitmap;
    c.drawn.ink = bmp.width > 0 && bmp.rows > 0;
    c.drawn.left = static_cast<float>(g->bitmap_left);
    c.drawn.bottom = static_cast<float>(g->bitmap_top) - static_cast<float>(bmp.rows);
    if (c.drawn.ink) {
        if (!atlas.Place(static_cast<int>(bmp.width), static_cast<int>(bmp.rows), bmp.buffer, bmp.pitch, c.drawn.area)) {
            // Clearing also voids the areas of glyphs already drawn from this generation, which is
            // why drawers have to compare Generation().
            atlas.Clear();
            if (!atlas.Place(static_cast<int>(bmp.width), static_cast<int>(bmp.rows), bmp.buffer, bmp.pitch, c.drawn.area)) {
                c.drawn.ink = false;
                return &c;
            }
        }
    }
    // Read after placing, because Clear may have moved it on. Glyphs without ink, such as a space,
    // are marked too and so are not rendered at every draw.
    c.generation = atlas.Generation();
    return &c;
}

bool FreeTypeFont::Glyph(char32_t codePoint, float size, GlyphMetrics& out) {
    const Cached* c = Load(codePoint, Pixels(size), false);
    if (!c->exists) return false;
    // Metrics of the rounded size, scaled to the size asked for.
    const float k = size / static_cast<float>(Pixels(size));
    // Size 12.5 is measured at 13 pixels, so an advance of 13 comes back as 12.5.
    out = {c->metrics.advance * k, c->metrics.left * k, c->metrics.bottom * k, c->metrics.width * k, c->metrics.height * k};
    return true;
}

// Unlike Glyph, this leaves its offsets in pixels of the rounded size, to match the bitmap in the
// atlas.
bool FreeTypeFont::Draw(char32_t codePoint, float size, Drawn& out) {
    const Cached* c = Load(codePoint, Pixels(size), true);
    if (!c->exists) return false;
    out = c->drawn;
    return true;
}

}  // namespace engine
