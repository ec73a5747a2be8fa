/*
 * Checks the exact text JsonWriter appends to a string, and that numbers survive the way back
 * through JsonCodec. Text and StringText each write one value with a fresh writer and return the
 * output, while ReadBack parses such text into a typed value. The number tests compare with
 * literal text and then with the original value or its bits, where a rounding slip or a lost sign
 * would show.
 */
#include "engine/io/JsonWriter.h"

#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using engine::JsonWriter;

namespace {

// The floating-point branches must come before the is_signed_v one: that trait is also true for
// float and double, so they would otherwise go to Int.
template <class T>
std::string Text(T value) {
    std::string out;
    JsonWriter writer(out);
    if constexpr (std::is_same_v<T, float>)
        writer.Float(value);
    else if constexpr (std::is_same_v<T, double>)
        writer.Double(value);
    else if constexpr (std::is_signed_v<T>)
        writer.Int(value);
    else
        writer.UInt(value);
    return out;
}

std::string StringText(std::string_view value) {
    std::string out;
    JsonWriter(out).String(value);
    return out;
}

// Reads a number back the way records are read: parsed as JSON, then into the field's type.
template <class T>
T ReadBack(const std::string& text) {
    T value{};
    EXPECT_TRUE(engine::JsonCodec<T>::Read(engine::Json::parse(text), value, nullptr)) << text;
    return value;
}

}  // namespace

TEST(JsonWriter, FloatsInShortestTextWithoutDoubleNoise) {
    // JSON has no token for NaN or infinity, so NaN is expected as 0 and an infinity as the
    // largest finite float of the same sign.
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        {1e-45f, "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {inf, "3.4028235e+38"},
        {-inf, "-3.4028235e+38"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

TEST(JsonWriter, DoublesInShortestTextAndNeverNonFinite) {
    EXPECT_EQ(Text(0.1), "0.1");
    // Widening keeps the rounding error of 0.1f, so the same number needs 17 digits as a double. A
    // float written through a double would show this tail.
    EXPECT_EQ(Text(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(Text(-0.0), "-0.0");
    EXPECT_EQ(Text(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(Text(-std::numeric_limits<double>::infinity()), "-1.7976931348623157e+308");
}

TEST(JsonWriter, IntegersExact) {
    // Above 2^53 a double can't hold every integer: passing through one would turn this value into
    // 640000000000000128.
    EXPECT_EQ(Text(std::int64_t{640000000000000123}), "640000000000000123");
    EXPECT_EQ(Text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ReadBack<std::int64_t>("640000000000000123"), 640000000000000123);
    EXPECT_EQ(ReadBack<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ReadBack<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
}

TEST(JsonWriter, EveryFloatTextReadsBackToTheSameBits) {
    // 7.038531e-26 is one of the two floats whose shortest text reads back wrongly through a
    // double; it needs the longer exact form.
    const float awkward = std::bit_cast<float>(0x15ae43fdu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadBack<float>(Text(awkward))), 0x15ae43fdu) << Text(awkward);
    // Negation flips only the top bit, so 0x15 becomes 0x95 in the first byte.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadBack<float>(Text(-awkward))), 0x95ae43fdu);

    // A spread of bit patterns over every exponent, denormals included.
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 2^32, and the fixed seed gives the same patterns on each
        // run.
        state = state * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(state);
        if (!std::isfinite(value)) continue;
        const std::string text = Text(value);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(ReadBack<float>(text)), state) << text;
    }
    const double tick = 0.1 + 0.2;
    EXPECT_EQ(ReadBack<double>(Text(tick)), tick);
    // -0.0f == 0.0f is true, so a lost sign shows only in the sign bit.
    EXPECT_TRUE(std::signbit(ReadBack<float>(Text(-0.0f))));
}

TEST(JsonWriter, StringsEscapedAndInvalidUtf8Replaced) {
    const char* replacement = "\xEF\xBF\xBD";
    // The number of marks depends on where a sequence breaks. E2 82 is a proper start that was
    // cut, so it gives one mark; C0, ED A0 and F4 90 can't begin any valid sequence, so each byte
    // gets its own. The literal "a\xFF" "b" is split because a hex escape would otherwise swallow
    // the b as another digit.
    const struct {
        std::string value;
        std::string text;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\ slash", "\"quote \\\" and \\\\ slash\""},
        {"tab\tline\n\x01", "\"tab\\tline\\n\\u0001\""},
        {"\xE6\xB0\xB4 \xF0\x9F\x99\x82", "\"\xE6\xB0\xB4 \xF0\x9F\x99\x82\""},     // valid CJK and emoji kept
        {"a\xFF" "b", std::string("\"a") + replacement + "b\""},                     // stray byte
        {"a\xE2\x82", std::string("\"a") + replacement + "\""},                      // cut sequence: one mark
        {"\xC0\xAF", std::string("\"") + replacement + replacement + "\""},          // overlong form
        {"\xED\xA0\x80", std::string("\"") + replacement + replacement + replacement + "\""},  // surrogate
        {"\xF4\x90\x80\x80", std::string("\"") + replacement + replacement + replacement + replacement + "\""},
    };
    for (const auto& c : cases) {
        const std::string text = StringText(c.value);
        EXPECT_EQ(text, c.text);
        // The last argument turns exceptions off, so broken output fails this check instead of
        // throwing.
        EXPECT_TRUE(engine::Json::parse(text, nullptr, false).is_string()) << "the output is valid JSON";
    }
}

TEST(JsonWriter, PlacesCommasAndColons) {
    std::string out;
    JsonWriter w(out);
    w.BeginObject();
    w.Key("a");
    w.BeginArray();
    w.Int(1);
    // An empty container needs a comma before it but none inside, and the next element still needs
    // one after it.
    w.BeginObject();
    w.EndObject();
    w.BeginArray();
    w.EndArray();
    w.Null();
    w.EndArray();
    w.Key("b\"");
    w.Bool(false);
    w.EndObject();
    EXPECT_EQ(out, R"({"a":[1,{},[],null],"b\"":false})");
}
