/*
 * Decides which Font measures a piece of text. For keeps one font per asset, made by the installed
 * factory, and falls back to Default, which is the installed font or else the fixed one. All of
 * this sits in one shared state object, and a new factory empties the made fonts, so references
 * got from For end with SetFactory or ClearCache.
 */
#include "engine/ui/Font.h"

#include "engine/assets/FontData.h"
#include "engine/core/Ref.h"

#include <unordered_map>

namespace engine {
namespace {

struct Fonts {
    FixedFont fixed;
    Font* current = nullptr;
    Font::Factory factory = nullptr;
    struct Made {
        Ref<FontData> data;
        std::unique_ptr<Font> font;
    };
    std::unordered_map<const FontData*, Made> made;  // by the asset (its handle tells when it went)
};

Fonts& F() {
    static auto* fonts = new Fonts();  // outlives every static object
    return *fonts;
}

}  // namespace

Font& Font::Default() {
    Fonts& f = F();
    return f.current ? *f.current : f.fixed;
}

void Font::SetDefault(Font* font) { F().current = font; }

void Font::SetFactory(Factory factory) {
    F().factory = factory;
    ClearCache();
}

void Font::ClearCache() { F().made.clear(); }

Font& Font::For(const FontData* data) {
    Fonts& f = F();
    if (!data || !f.factory) return Default();
    auto it = f.made.find(data);
    // An entry whose Ref has gone null belonged to a freed asset whose address may now hold
    // another one, so it is made again. A null font from the factory is kept too and not asked for
    // twice.
    if (it == f.made.end() || !it->second.data) {
        Fonts::Made m{Ref<FontData>(const_cast<FontData*>(data)), f.factory(*data)};
        it = f.made.insert_or_assign(data, std::move(m)).first;
    }
    return it->second.font ? *it->second.font : Default();
}

bool FixedFont::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool FixedFont::Glyph(char32_t c, float size, GlyphMetrics& out) {
    out = {};
    if (c < 0x20 || c == 0x7F) return true;
    // At size 20 a Latin letter advances 10 and a CJK one 20; both ink boxes are 14 high.
    out.advance = (IsWide(c) ? 1.0f : 0.5f) * size;
    if (c == ' ' || c == 0x3000) return true;
    out.width = out.advance;
    out.height = size * 0.7f;
    return true;
}

}  // namespace engine
