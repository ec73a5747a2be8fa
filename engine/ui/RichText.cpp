/*
 * Parses in one forward pass: Assign collects literal stretches and hands each complete tag to
 * ApplyTag, which pushes or pops a style or emits a run itself. Text is stored with the size and
 * colour on top of the two stacks, or the label's own when a stack is empty. Sheet names share the
 * buffer with the visible text, so the buffer alone is not the plain text; the runs tell which
 * bytes are shown. Runs and sprites refer to each other and to the buffer by index, which stays
 * valid when the storage grows.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/SpriteSheetRegistry.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Folds ASCII letters only and ignores the locale; bytes of UTF-8 sequences pass through
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Strips one pair of matching quotes. A lone or mismatched quote is kept, which then makes the
// number or colour parser reject the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes out only on success, so the caller can go on to try a colour name with the same variable.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.empty() || hex.front() != '#') return false;
    hex.remove_prefix(1);
    int digits[8];
    // Checked before the loop because digits holds eight entries.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (std::size_t i = 0; i < hex.size(); ++i)
        if ((digits[i] = HexDigit(hex[i])) < 0) return false;
    // Alpha stays 1 when the value has only three channels.
    float channels[4] = {1, 1, 1, 1};
    if (hex.size() <= 4) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as the pair 88, and f
        // becomes 255.
        for (std::size_t i = 0; i < hex.size(); ++i) channels[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else {
        for (std::size_t i = 0; i < hex.size() / 2; ++i)
            channels[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseNamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr Named NAMES[] = {
        {"black", {0, 0, 0, 1}},       {"blue", {0, 0, 1, 1}},
        {"green", {0, 1, 0, 1}},       {"orange", {1, 128.0f / 255.0f, 0, 1}},
        {"purple", {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    for (const Named& n : NAMES)
        if (EqualsIgnoreCase(name, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

// The whole text must be a number: "12x" fails because ptr stops before end. The finite check is
// needed since from_chars also accepts "inf" and "nan".
bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// May leave a value in out even when it returns false, as for "12x" or "-1", so out is to be used
// only after success.
bool ParseIndex(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

RichText RichText::Parse(std::string_view text, float fontSize, Color color, bool richText) {
    RichText result;
    result.Assign(text, fontSize, color, richText);
    return result;
}

// The text must not be a view into this object's own buffer, such as one returned by TextOf,
// because the buffer is cleared first.
void RichText::Assign(std::string_view text, float fontSize, Color color, bool richText) {
    buffer.clear();
    runs.clear();
    sprites.clear();
    // Tags left open by the previous parse must not style this text.
    sizeStack.clear();
    colorStack.clear();
    const auto currentSize = [&] { return sizeStack.empty() ? fontSize : sizeStack.back(); };
    const auto currentColor = [&] { return colorStack.empty() ? color : colorStack.back(); };

    std::size_t i = 0;
    std::size_t literalStart = 0;
    // Adds the pending text in the style in force at the moment of the call, so it has to run
    // before a tag changes the stacks.
    const auto flush = [&](std::size_t end) {
        if (end > literalStart) AddText(text.substr(literalStart, end - literalStart), currentSize(), currentColor());
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush(i);
            AddLineBreak(currentSize(), currentColor());
            literalStart = ++i;
            continue;
        }
        if (c == '<' && richText) {
            std::size_t close = i + 1;
            while (close < text.size() && text[close] != '>' && text[close] != '<') ++close;
            // A second '<' or the end of the text before any '>' means the first '<' is plain
            // text; scanning then resumes just after it, so in "a < b <br>" the tag is still
            // found.
            if (close < text.size() && text[close] == '>') {
                // Example: "ab<size=20>cd" at size 10 stores "ab" at 10 here, then ApplyTag pushes
                // 20 and the last flush stores "cd" at 20.
                flush(i);
                literalStart = i;  // a tag not understood stays in the text
                if (ApplyTag(text.substr(i + 1, close - i - 1), fontSize, color)) {
                    literalStart = i = close + 1;
                    continue;
                }
                i = close + 1;
                continue;
            }
        }
        ++i;
    }
    flush(text.size());
}

void RichText::AddText(std::string_view text, float fontSize, Color color) {
    if (text.empty()) return;
    const int start = static_cast<int>(buffer.size());
    buffer.append(text);
    if (!runs.empty()) {
        RichTextRun& last = runs.back();
        // Joins text that continues the last run in the same style. A rejected tag relies on this:
        // "a<b>c" is flushed as "a" and "<b>c" but ends up as one run of length 5. A sprite or
        // line break in between makes the last run another type and prevents joining.
        if (last.type == RichTextRunType::Text && last.start + last.length == start && last.fontSize == fontSize &&
            last.color.r == color.r && last.color.g == color.g && last.color.b == color.b && last.color.a == color.a) {
            last.length += static_cast<int>(text.size());
            return;
        }
    }
    RichTextRun run;
    run.type = RichTextRunType::Text;
    run.start = start;
    run.length = static_cast<int>(text.size());
    run.fontSize = fontSize;
    run.color = color;
    runs.push_back(run);
}

// The break keeps the style in force, so even an empty line has a font size; its length stays 0.
void RichText::AddLineBreak(float fontSize, Color color) {
    RichTextRun run;
    run.type = RichTextRunType::LineBreak;
    run.start = static_cast<int>(buffer.size());
    run.fontSize = fontSize;
    run.color = color;
    runs.push_back(run);
}

// Takes the text between the brackets, without them. Each check comes before the first change to
// stacks, buffer or runs, so a false result leaves the object as it was and the caller can keep
// the tag as text.
bool RichText::ApplyTag(std::string_view tag, float baseSize, Color baseColor) {
    (void)baseColor;
    std::size_t nameEnd = 0;
    while (nameEnd < tag.size() && tag[nameEnd] != '=' && !IsSpace(tag[nameEnd])) ++nameEnd;
    const std::string_view name = tag.substr(0, nameEnd);
    const std::string_view rest = tag.substr(nameEnd);

    if (rest.empty()) {
        if (EqualsIgnoreCase(name, "br") || EqualsIgnoreCase(name, "br/")) {
            AddLineBreak(sizeStack.empty() ? baseSize : sizeStack.back(),
                         colorStack.empty() ? baseColor : colorStack.back());
            return true;
        }
        if (EqualsIgnoreCase(name, "/size")) {
            if (!sizeStack.empty()) sizeStack.pop_back();
            return true;
        }
        if (EqualsIgnoreCase(name, "/color")) {
            if (!colorStack.empty()) colorStack.pop_back();
            return true;
        }
        return false;
    }
    // Only '=' may follow the name directly, so "size =20" and "br /" are not accepted.
    if (rest.front() != '=') return false;

    if (EqualsIgnoreCase(name, "size")) {
        std::string_view value = Unquote(rest.substr(1));
        float scale = 0;
        bool percent = false;
        if (!value.empty() && value.back() == '%') {
            percent = true;
            value.remove_suffix(1);
        } else if (value.size() > 2 && EqualsIgnoreCase(value.substr(value.size() - 2), "px")) {
            value.remove_suffix(2);
        }
        // Zero is a valid size; negative, empty or partly numeric values reject the tag.
        if (!ParseFloat(value, scale) || scale < 0) return false;
        // Nested percentages do not multiply: with a label size of 20, 150% gives 30 and a 50%
        // inside it gives 10.
        sizeStack.push_back(percent ? baseSize * scale / 100.0f : scale);
        return true;
    }
    if (EqualsIgnoreCase(name, "color")) {
        const std::string_view value = Unquote(rest.substr(1));
        Color parsed;
        if (!ParseHexColor(value, parsed) && !ParseNamedColor(value, parsed)) return false;
        colorStack.push_back(parsed);
        return true;
    }
    if (EqualsIgnoreCase(name, "sprite")) {
        // The sheet's name, quoted or up to the next blank.
        std::string_view value = rest.substr(1);
        std::string_view sheet;
        std::size_t next;
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            // A quoted name may contain blanks, and it ends at the next quote of the same kind.
            const std::size_t endQuote = value.find(value.front(), 1);
            if (endQuote == std::string_view::npos) return false;
            sheet = value.substr(1, endQuote - 1);
            next = endQuote + 1;
        } else {
            next = 0;
            while (next < value.size() && !IsSpace(value[next])) ++next;
            sheet = value.substr(0, next);
            if (AllDigits(sheet)) return false;  // an index into a default sheet: not supported
        }
        if (sheet.empty()) return false;
        int index = 0;
        // Attributes: blank-separated key=value pairs; `index` is read, others are ignored.
        std::string_view attributes = value.substr(next);
        while (!attributes.empty()) {
            // Something other than a blank right after the closing quote, as in "NAME"index=2,
            // rejects the whole tag.
            if (!IsSpace(attributes.front())) return false;
            while (!attributes.empty() && IsSpace(attributes.front())) attributes.remove_prefix(1);
            std::size_t end = 0;
            while (end < attributes.size() && !IsSpace(attributes[end])) ++end;
            const std::string_view pair = attributes.substr(0, end);
            attributes.remove_prefix(end);
            // Trailing blanks leave an empty pair, which ends the loop without an error.
            if (pair.empty()) continue;
            const std::size_t eq = pair.find('=');
            // Pairs are split at blanks even inside quotes, so a quoted value with a blank leaves
            // a piece without '=' and rejects the tag.
            if (eq == std::string_view::npos) return false;
            if (EqualsIgnoreCase(pair.substr(0, eq), "index") && !ParseIndex(Unquote(pair.substr(eq + 1)), index))
                return false;
        }
        RichTextSprite ref;
        ref.nameStart = static_cast<int>(buffer.size());
        ref.nameLength = static_cast<int>(sheet.size());
        // The name is copied because sheet only views the caller's text, while SheetNameOf must
        // work after parsing.
        buffer.append(sheet);
        ref.index = index;
        ref.sprite = Ref<Sprite>(SpriteSheetRegistry::FindSprite(sheet, index));
        // This index and run.sprite below are read before either push_back, so each names the
        // place its partner is about to take.
        ref.run = static_cast<int>(runs.size());
        RichTextRun run;
        run.type = RichTextRunType::Sprite;
        run.start = ref.nameStart;
        run.fontSize = sizeStack.empty() ? baseSize : sizeStack.back();
        // White instead of the current colour, so open colour tags do not affect the sprite's run.
        run.color = Color::White();
        run.sprite = static_cast<int>(sprites.size());
        sprites.push_back(std::move(ref));
        runs.push_back(run);
        return true;
    }
    return false;
}

// The view points into the buffer and is valid only until the next Assign or the end of this
// object. Other run types give an empty view.
std::string_view RichText::TextOf(const RichTextRun& run) const {
    if (run.type != RichTextRunType::Text) return {};
    return std::string_view(buffer).substr(static_cast<std::size_t>(run.start), static_cast<std::size_t>(run.length));
}

std::string_view RichText::SheetNameOf(const RichTextSprite& sprite) const {
    return std::string_view(buffer).substr(static_cast<std::size_t>(sprite.nameStart),
                                           static_cast<std::size_t>(sprite.nameLength));
}

std::string RichText::PlainText() const {
    std::string out;
    for (const RichTextRun& run : runs) {
        if (run.type == RichTextRunType::Text) out.append(TextOf(run));
        else if (run.type == RichTextRunType::LineBreak) out.push_back('\n');
    }
    return out;
}

// Counts breaks plus one, so a trailing newline opens another line: "a\n" gives 2. Text that
// produced no runs gives 0.
int RichText::LineCount() const {
    if (runs.empty()) return 0;
    int lines = 1;
    for (const RichTextRun& run : runs)
        if (run.type == RichTextRunType::LineBreak) ++lines;
    return lines;
}

}  // namespace engine
