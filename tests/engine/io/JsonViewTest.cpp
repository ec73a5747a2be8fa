/*
 * Checks JsonDocument, which parses a text and owns the values, and JsonView, the read-only handle
 * to one value that Root() and find() lead to. Since the record codecs accept a JsonView as well
 * as nlohmann::json, one test feeds the same texts through both and compares the records. Rejected
 * texts must report a status and an error and leave the document's earlier values in place. The
 * last test pins down that values stay put when their document is moved.
 */
#include "engine/io/JsonView.h"

#include "engine/io/JsonRecord.h"

#include "SampleRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using engine::JsonDocument;
using engine::JsonReadStatus;
using engine::JsonType;
using engine::JsonView;

namespace {

// Uses EXPECT because ASSERT returns without a value and so works only in void functions. After a
// failure the test goes on with the document as Parse left it.
JsonDocument ParseOrFail(std::string_view text) {
    JsonDocument document;
    const auto result = JsonDocument::Parse(text, document);
    EXPECT_TRUE(result) << text << ": " << result.error;
    return document;
}

}  // namespace

TEST(JsonView, HoldsEveryKindOfValueInTheTextsOrder) {
    // The keys are out of alphabetical order, so a sorted container would fail the order check.
    // The value of u is 2^64 - 1, which no signed 64-bit integer holds.
    const JsonDocument document = ParseOrFail(
        R"({"z": null, "b": true, "i": -12, "u": 18446744073709551615, "f": 2.5, "s": "a\"\u00e9\u0000z",)"
        R"( "list": [1, [2, 3], {"k": "v"}, []], "o": {"y": 1, "x": 2}, "e": {}})");
    const JsonView root = document.Root();
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.size(), 9u);

    std::vector<std::string> keys;
    for (auto it = root.begin(); it != root.end(); ++it) keys.emplace_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "b", "i", "u", "f", "s", "list", "o", "e"}));

    EXPECT_TRUE(root.find("z")->is_null());
    EXPECT_EQ(root.find("b")->get<bool>(), true);
    EXPECT_EQ(root.find("i")->get<std::int64_t>(), -12);
    EXPECT_TRUE(root.find("i")->is_number_integer());
    EXPECT_FALSE(root.find("i")->is_number_unsigned());
    EXPECT_TRUE(root.find("u")->is_number_unsigned());
    EXPECT_TRUE(root.find("u")->is_number_integer()) << "unsigned integers are integers, as in nlohmann::json";
    EXPECT_EQ(root.find("u")->get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_EQ(root.find("f")->get<double>(), 2.5);
    // get cuts the fraction off, whereas the record codecs turn a fractional number down for an
    // integer field.
    EXPECT_EQ(root.find("f")->get<int>(), 2);
    // Six bytes: a, the quote, two for U+00E9, the NUL and z.
    EXPECT_EQ(root.find("s")->get<std::string_view>(), std::string_view("a\"\xC3\xA9\0z", 6));
    EXPECT_EQ(root.find("s")->get<int>(), 0) << "a value of another type gives T{}";
    EXPECT_EQ(root.find("missing"), root.end());
    EXPECT_FALSE(root.contains("Z"));
    EXPECT_EQ(root.find("b")->find("x"), root.find("b")->end()) << "a value that is not an object has no members";

    const JsonView list = *root.find("list");
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(list.size(), 4u);
    std::vector<JsonType> types;
    for (const JsonView element : list) types.push_back(element.type());
    EXPECT_EQ(types, (std::vector<JsonType>{JsonType::Int, JsonType::Array, JsonType::Object, JsonType::Array}));
    auto third = list.begin();
    std::advance(third, 2);
    EXPECT_EQ(third->find("k")->get<std::string>(), "v") << "iteration skips over nested values whole";
    EXPECT_TRUE(root.find("e")->empty());
    EXPECT_EQ(JsonView().size(), 0u);
    EXPECT_EQ(root.find("i")->size(), 1u);

    // Written compactly in the text's order; U+00E9 comes out as plain UTF-8 and the NUL as an
    // escape.
    EXPECT_EQ(root.dump(), "{\"z\":null,\"b\":true,\"i\":-12,\"u\":18446744073709551615,\"f\":2.5,"
                           "\"s\":\"a\\\"\xC3\xA9\\u0000z\",\"list\":[1,[2,3],{\"k\":\"v\"},[]],\"o\":{\"y\":1,\"x\":2},\"e\":{}}");
    // The unnamed document lives until the end of the full expression, so its view is still good
    // when dump runs.
    EXPECT_EQ(ParseOrFail(root.dump()).Root().dump(), root.dump()) << "dump gives JSON that reads back the same";
    EXPECT_EQ(root.find("o")->dump(), R"({"y":1,"x":2})");
}

TEST(JsonView, RepeatedKeysGiveTheFirst) {
    const JsonDocument document = ParseOrFail(R"({"a": 1, "a": 2})");
    EXPECT_EQ(document.Root().find("a")->get<int>(), 1);
    // Both members are kept and counted; find stops at the first.
    EXPECT_EQ(document.Root().size(), 2u);
}

// The field codecs read either parsed form; both must take exactly the same values.
TEST(JsonView, RecordsReadTheSameFromJsonViewAsFromNlohmannJson) {
    // The later texts sit at range edges: 2147483648 is one past the largest int for level and
    // 1e39 is beyond a float, while -2147483648 and 3.4028235e38 just fit.
    const char* texts[] = {
        "{}",
        R"({"level":3.0,"volume":2,"tick":6.4e17,"kind":31,"small":0,"best":{"key":"iron"}})",
        R"({"pickups":[{"amount":2},null,7,{"key":"x","amount":1.5}],"tiers":{"4":1,"x":2,"5":"bad","-3":0.25}})",
        R"({"level":"9","volume":"0.5","muted":1,"tick":true,"kind":"Crab","name":5,"pickups":{"a":1},"tiers":[1],"small":"x","numbers":{"a":1},"best":[1]})",
        R"({"level":2.5,"tick":1e30,"small":256,"kind":-1e300,"ratio":null,"volume":1e39})",
        R"({"tick":18446744073709551615,"small":-1,"numbers":[1,"two",3.0,null,-4]})",
        R"({"level":-2147483648,"volume":0.7,"ratio":0.3333333333333333,"tick":-9223372036854775808,"name":"\u6c34 \"q\"\n"})",
        R"({"volume":3.4028235e38,"ratio":1.7976931348623157e308,"level":2147483648,"unknown":[{"deep":[1]}]})",
    };
    for (const char* text : texts) {
        sample::Record fromNlohmann;
        ASSERT_TRUE(engine::FromJson(text, fromNlohmann)) << text;

        JsonDocument document;
        ASSERT_TRUE(JsonDocument::ParseObject(text, document)) << text;
        sample::Record fromView;
        // Calls the codec directly on the root, so the values come through a JsonView.
        ASSERT_TRUE(engine::JsonCodec<sample::Record>::Read(document.Root(), fromView, nullptr)) << text;
        EXPECT_EQ(engine::ToJson(fromView), engine::ToJson(fromNlohmann)) << text;
    }
}

TEST(JsonView, TextsThatAreNotObjectsAreReportedAndLeaveTheDocument) {
    // A copy, because the two cases added below are for this parser only.
    std::vector<sample::NotARecordCase> cases(std::begin(sample::NOT_A_RECORD), std::end(sample::NOT_A_RECORD));
    // Numbers beyond what a double or a 64-bit integer holds fail the text (nlohmann::json would
    // read the long integer as a double).
    cases.push_back({"{\"a\":1e400}", JsonReadStatus::NotJson});
    cases.push_back({"{\"a\":123456789012345678901234567890}", JsonReadStatus::NotJson});
    for (const auto& c : cases) {
        // Holds a value beforehand, so a failed parse that cleared or half filled the document
        // would show.
        JsonDocument document = ParseOrFail(R"({"kept": 1})");
        const auto result = JsonDocument::ParseObject(c.text, document);
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_FALSE(result.error.empty()) << c.text;
        EXPECT_EQ(document.Root().find("kept")->get<int>(), 1) << c.text;
    }
}

TEST(JsonView, InvalidUtf8IsReplacedNotFatal) {
    const JsonDocument document = ParseOrFail("{\"name\":\"a\xFF\",\"level\":2}");
    EXPECT_EQ(document.Root().find("name")->get<std::string_view>(), "a\xEF\xBF\xBD");
    EXPECT_EQ(document.Root().find("level")->get<int>(), 2);
}

TEST(JsonView, DocumentsOwnTheirValuesAcrossMovesAndLaterParses) {
    JsonDocument first = ParseOrFail(R"({"a": "x", "b": [1.5, "short"]})");
    // Taken before the move on purpose: the move must hand the storage over without relocating the
    // values, or b would point at nothing.
    const JsonView b = *first.Root().find("b");
    JsonDocument moved = std::move(first);
    // A later parse of the same shape would overwrite the earlier values if documents shared
    // storage.
    const JsonDocument second = ParseOrFail(R"({"a": "overwritten?", "b": [9, "other text"]})");
    EXPECT_EQ(moved.Root().find("a")->get<std::string_view>(), "x");
    EXPECT_EQ(b.begin()->get<double>(), 1.5) << "views taken before the move still read the same values";
    EXPECT_EQ((*std::next(b.begin())).get<std::string_view>(), "short");
    EXPECT_EQ(second.Root().find("a")->get<std::string_view>(), "overwritten?");
    EXPECT_TRUE(JsonDocument().Root().is_null());
}
