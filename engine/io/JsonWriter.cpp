/*
 * Turns a sequence of calls into compact JSON text appended to the caller's string. Two flags
 * decide the separators: hadMember says that a comma is due before the next item at this level,
 * afterKey that a key awaits its value. No stack of open containers is kept, because closing one
 * makes it a finished member of its parent. The caller must pair Begin with End and call Key
 * before a member's value, as nesting isn't checked.
 */
#include "engine/io/JsonWriter.h"

#include "engine/io/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {
namespace {

template <class T>
void AppendNumber(std::string& out, T value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // A failed conversion appends nothing. A 64-bit integer takes at most 20 characters and a
    // shortest double 24, so the buffer has room to spare.
    out.append(buffer, error == std::errc() ? end : buffer);
}

template <class T>
T FiniteOrLimit(T value) {
    if (std::isnan(value)) return T(0);
    // lowest() is the negative limit; min() of a floating type is its smallest positive normal
    // value.
    if (std::isinf(value)) return value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
    return value;
}

// Shortest text of a float that also reads back to it through a double, as JSON readers parse
// numbers into doubles. For a very few floats the shortest text lies so close to a rounding
// boundary that the double in between rounds to the neighbouring float; those get the double's
// shortest text, which is exact.
void AppendFloat(std::string& out, float value) {
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double parsed = 0;
    std::from_chars(buffer, end, parsed);
    // A float widens to a double exactly, so the double's text narrows back to the same float. The
    // value must be finite here, as NaN compares unequal to itself.
    if (static_cast<float>(parsed) != value) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    }
    out.append(buffer, end);
}

}  // namespace

// In [1,2], BeginArray clears hadMember, so 1 gets no comma; Int sets it, so 2 gets one. After a
// key the comma is skipped, since Key placed it before the name.
void JsonWriter::BeforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (hadMember) out.push_back(',');
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out.push_back('{');
    hadMember = false;
}

void JsonWriter::EndObject() {
    out.push_back('}');
    hadMember = true;
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out.push_back('[');
    hadMember = false;
}

void JsonWriter::EndArray() {
    out.push_back(']');
    hadMember = true;
}

void JsonWriter::Key(std::string_view name) {
    if (hadMember) out.push_back(',');
    out.push_back('"');
    AppendEscaped(out, name);
    out.append("\":", 2);
    afterKey = true;
    hadMember = false;
}

void JsonWriter::Null() {
    BeforeValue();
    out.append("null", 4);
    hadMember = true;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    if (value)
        out.append("true", 4);
    else
        out.append("false", 5);
    hadMember = true;
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    AppendNumber(out, value);
    hadMember = true;
}

void JsonWriter::UInt(std::uint64_t value) {
    BeforeValue();
    AppendNumber(out, value);
    hadMember = true;
}

void JsonWriter::Float(float value) {
    BeforeValue();
    value = FiniteOrLimit(value);
    // to_chars gives "-0" for negative zero, which a reader may take for an integer and so lose
    // the sign. Positive zero compares equal too, hence the signbit test.
    if (value == 0 && std::signbit(value))
        out.append("-0.0", 4);
    else
        AppendFloat(out, value);
    hadMember = true;
}

void JsonWriter::Double(double value) {
    BeforeValue();
    value = FiniteOrLimit(value);
    if (value == 0 && std::signbit(value))
        out.append("-0.0", 4);
    else
        AppendNumber(out, value);
    hadMember = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    out.push_back('"');
    AppendEscaped(out, value);
    out.push_back('"');
    hadMember = true;
}

// Plain ASCII is copied in runs: `run` marks the first byte not yet written. For a"b the quote
// flushes a, then \" is written, and b goes out with the final append.
void JsonWriter::AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* run = p;
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (c >= 0x80) {
            const std::size_t length = Utf8::ValidSequenceLength(p, end);
            if (length > 0) {
                out.append(reinterpret_cast<const char*>(p), length);
                p += length;
            } else {
                // One replacement stands for the whole broken prefix: E2 82 41 gives U+FFFD, then
                // A.
                out.append(Utf8::REPLACEMENT);
                p += Utf8::InvalidSequenceLength(p, end);
            }
        } else {
            out.push_back('\\');
            switch (c) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '\b': out.push_back('b'); break;
                case '\f': out.push_back('f'); break;
                case '\n': out.push_back('n'); break;
                case '\r': out.push_back('r'); break;
                case '\t': out.push_back('t'); break;
                default:
                    out.append("u00", 3);
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 0xF]);
            }
            ++p;
        }
        run = p;
    }
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
}

}  // namespace engine
