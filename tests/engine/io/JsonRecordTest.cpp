/*
 * Checks that records turn into JSON text and back through the static Fields() list that each
 * record type declares. ToJson writes the listed fields in list order. FromJson fills a record
 * that already exists, so a field that is missing or has an unusable value keeps what it held,
 * while text that is not a record fails as a whole. Other types join in through JsonCodecHook
 * specializations, as the last test shows. The sample Record and the rejected texts are shared
 * with the JsonView tests.
 */
#include "engine/io/JsonRecord.h"

#include "SampleRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

using engine::Field;
using engine::FieldList;
using engine::FromJson;
using engine::JsonReadStatus;
using engine::ToJson;

using sample::DEFAULT_TEXT;
using sample::Kind;
using sample::Pickup;
using sample::Record;

TEST(JsonRecord, WritesEveryFieldCompactInDeclarationOrder) {
    EXPECT_EQ(ToJson(Record{}), DEFAULT_TEXT);

    Record r;
    r.kind = Kind::Crab;
    r.pickups = {{1, "a"}, {2, "b"}};
    // Map keys are written as strings in the map's own order, so -2 comes before 10 although 10
    // was given first.
    r.tiers = {{10, 1.5f}, {-2, 0.3f}};
    r.name = "";
    EXPECT_EQ(ToJson(r),
              R"({"saveVersion":"1.7.3","level":1,"volume":0.1,"ratio":0.25,"muted":true,"tick":638500000000000000,)"
              R"("kind":31,"name":"","numbers":[1,2],"pickups":[{"amount":1,"key":"a"},{"amount":2,"key":"b"}],)"
              R"("best":{"amount":5,"key":"rock"},"tiers":{"-2":0.3,"10":1.5},"small":7})");
}

TEST(JsonRecord, RoundTripsExactly) {
    Record r;
    r.level = -2147483647 - 1;
    r.volume = 0.7f;
    r.ratio = 1.0 / 3.0;
    r.muted = false;
    // Beyond 2^53 a double cannot hold every integer, and this one would be rounded, so it shows
    // that integers do not pass through a double.
    r.tick = 638512345678901234;
    r.kind = Kind::None;
    r.name = "\xE6\xB0\xB4 \"quoted\"\n";
    r.numbers = {};
    r.pickups = {{9, "wood"}};
    r.best = {0, ""};
    r.tiers = {{3, 2.25f}};
    r.small = 255;

    const std::string text = ToJson(r);
    Record back;
    back.numbers = {4, 4, 4};
    ASSERT_TRUE(FromJson(text, back));
    EXPECT_EQ(ToJson(back), text);
    EXPECT_EQ(back.tick, 638512345678901234);
    EXPECT_EQ(back.volume, 0.7f);
    EXPECT_EQ(back.ratio, 1.0 / 3.0);
    EXPECT_TRUE(back.numbers.empty()) << "an array replaces the whole list";
    EXPECT_EQ(back.savePath, "/not/saved");
}

TEST(JsonRecord, LenientReadingKeepsDefaultsForWhatIsMissingOrWrong) {
    // Each expected text equals the defaults, because a value that cannot be used leaves its field
    // alone. Key names match by case, so "Level" is an unknown key.
    const struct {
        const char* name;
        const char* text;
        std::string expected;  // the record written back after reading
    } cases[] = {
        {"empty object", "{}", DEFAULT_TEXT},
        {"unknown keys ignored", R"({"unknown":1,"Level":9,"best":{"extra":[1]}})", DEFAULT_TEXT},
        {"null counts as missing", R"({"level":null,"name":null,"numbers":null,"best":null,"tick":null})", DEFAULT_TEXT},
        {"wrong types keep defaults",
         R"({"level":"9","volume":"0.5","muted":1,"tick":true,"kind":"Crab","name":5,"numbers":{"a":1},)"
         R"("best":[1],"tiers":[1],"small":"x","ratio":null})",
         DEFAULT_TEXT},
        {"fractional or out-of-range integers keep defaults",
         R"({"level":2.5,"tick":1e30,"small":256,"kind":-1e300})", DEFAULT_TEXT},
    };
    for (const auto& c : cases) {
        Record r;
        ASSERT_TRUE(FromJson(c.text, r)) << c.name;
        EXPECT_EQ(ToJson(r), c.expected) << c.name;
    }
}

TEST(JsonRecord, PresentKeysReplaceTheirFields) {
    Record r;
    // The two kinds of nesting differ: best is filled in place and keeps its amount, while each
    // list element starts from a default Pickup, amount 5 and key "rock". So the 1.5 in the last
    // pickup leaves 5.
    ASSERT_TRUE(FromJson(R"({"level":3.0,"volume":2,"tick":6.4e17,"kind":31,"small":0,)"
                         R"("best":{"key":"iron"},"pickups":[{"amount":2},null,7,{"key":"x","amount":1.5}],)"
                         R"("tiers":{"4":1,"x":2,"5":"bad"},"numbers":[1,"two",3]})",
                         r));
    EXPECT_EQ(r.level, 3) << "a whole number written as a float is accepted";
    EXPECT_EQ(r.volume, 2.0f);
    EXPECT_EQ(r.tick, 640000000000000000);
    EXPECT_EQ(r.kind, Kind::Crab);
    EXPECT_EQ(r.small, 0);
    EXPECT_EQ(r.best.key, "iron");
    EXPECT_EQ(r.best.amount, 5) << "a nested record keeps the fields its object lacks";
    ASSERT_EQ(r.pickups.size(), 4u);
    EXPECT_EQ(r.pickups[0].amount, 2);
    EXPECT_EQ(r.pickups[0].key, "rock");
    EXPECT_EQ(r.pickups[1].key, "rock") << "null and wrongly typed elements are default elements";
    EXPECT_EQ(r.pickups[2].amount, 5);
    EXPECT_EQ(r.pickups[3].amount, 5);
    EXPECT_EQ(r.pickups[3].key, "x");
    // A bad key drops its entry, but a bad value keeps the key: "5":"bad" becomes 5 with 0.
    EXPECT_EQ(r.tiers, (std::map<int, float>{{4, 1.0f}, {5, 0.0f}})) << "unparsable keys are skipped";
    EXPECT_EQ(r.numbers, (std::vector<int>{1, 0, 3}));
}

TEST(JsonRecord, TextThatIsNotARecordIsReportedAndChangesNothing) {
    for (const auto& c : sample::NOT_A_RECORD) {
        Record r;
        // 42 differs from the default of 1, so a record reset to its defaults would be caught as
        // well as one partly filled.
        r.level = 42;
        const auto result = FromJson(c.text, r);
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_FALSE(result.error.empty()) << c.text;
        EXPECT_EQ(r.level, 42) << c.text;
    }
}

TEST(JsonRecord, InvalidUtf8InTheTextIsReplacedNotFatal) {
    Record r;
    // 0xFF never occurs in UTF-8, so it reads as U+FFFD, the bytes EF BF BD, and the fields after
    // it still arrive.
    ASSERT_TRUE(FromJson("{\"name\":\"a\xFF\",\"level\":2}", r));
    EXPECT_EQ(r.name, "a\xEF\xBF\xBD");
    EXPECT_EQ(r.level, 2);

    r.name = "bad\xC3";
    EXPECT_NE(ToJson(r).find("\"name\":\"bad\xEF\xBF\xBD\""), std::string::npos);
}

TEST(JsonRecord, UnorderedMapsWithStringKeysRoundTrip) {
    struct Table {
        std::unordered_map<std::string, std::vector<float>> values;
        static constexpr auto Fields() { return FieldList(Field("values", &Table::values)); }
    };
    Table t;
    t.values = {{"a", {0.5f}}, {"b\"", {}}};
    Table back;
    ASSERT_TRUE(FromJson(ToJson(t), back));
    // Compared as maps, not as text, because an unordered_map has no fixed order to write.
    EXPECT_EQ(back.values, t.values);
}

TEST(JsonRecord, MathsTypesAsObjectsOfFloats) {
    struct Placed {
        engine::Vector2 uv{0.5f, 1};
        engine::Vector3 position{1, 2.5f, -3};
        engine::Vector4 tangent{0, 0, 1, -1};
        engine::Quaternion rotation{0, 0.70710677f, 0, 0.70710677f};
        engine::Color tint{1, 0.5f, 0.25f, 1};
        std::vector<engine::Vector3> path;
        static constexpr auto Fields() {
            return FieldList(Field("uv", &Placed::uv), Field("position", &Placed::position), Field("tangent", &Placed::tangent),
                             Field("rotation", &Placed::rotation), Field("tint", &Placed::tint), Field("path", &Placed::path));
        }
    };
    Placed p;
    p.path = {{0.1f, 0, 0}};
    const std::string text = ToJson(p);
    EXPECT_EQ(text,
              R"({"uv":{"x":0.5,"y":1},"position":{"x":1,"y":2.5,"z":-3},"tangent":{"x":0,"y":0,"z":1,"w":-1},)"
              R"("rotation":{"x":0,"y":0.70710677,"z":0,"w":0.70710677},"tint":{"r":1,"g":0.5,"b":0.25,"a":1},)"
              R"("path":[{"x":0.1,"y":0,"z":0}]})");

    Placed back;
    // back starts with the same defaults as p, so without this the test would pass for a position
    // that was never read.
    back.position = {};
    ASSERT_TRUE(FromJson(text, back));
    EXPECT_EQ(ToJson(back), text);

    Placed partial;
    // Members are filled one by one: position keeps x, while the string for rotation leaves all of
    // it alone and the 3 in path becomes a default vector.
    ASSERT_TRUE(FromJson(R"({"position":{"y":9},"tint":{"r":0},"rotation":"none","path":[{"z":2},3]})", partial));
    EXPECT_EQ(partial.position.x, 1);
    EXPECT_EQ(partial.position.y, 9);
    EXPECT_EQ(partial.tint.a, 1) << "a missing channel keeps its default";
    EXPECT_EQ(partial.tint.r, 0);
    EXPECT_EQ(partial.rotation.w, 0.70710677f);
    ASSERT_EQ(partial.path.size(), 2u);
    EXPECT_EQ(partial.path[0].z, 2);
    EXPECT_EQ(partial.path[1].x, 0);
}

TEST(JsonRecord, FieldsBesideADocumentsOwnKeys) {
    std::string text;
    engine::JsonWriter writer(text);
    writer.BeginObject();
    writer.Key("type");
    writer.String("Pickup");
    // WriteFields adds only the keys and values, so the caller opens and closes the object and may
    // put keys of its own beside them.
    engine::WriteFields(writer, Pickup{2, "gem"});
    writer.EndObject();
    EXPECT_EQ(text, R"({"type":"Pickup","amount":2,"key":"gem"})");

    Pickup back;
    ASSERT_TRUE(FromJson(text, back)) << "the document's own keys are ignored";
    EXPECT_EQ(back.amount, 2);
    EXPECT_EQ(back.key, "gem");
}

TEST(JsonRecord, LargestFloatsAndInfinitiesReadBackAsLimits) {
    struct Limits {
        float high = 0;
        float low = 0;
        static constexpr auto Fields() { return FieldList(Field("high", &Limits::high), Field("low", &Limits::low)); }
    };
    // JSON has no infinity, so an infinite float comes back as the largest finite one, with its
    // sign kept.
    for (float high : {std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
        Limits limits{high, -high};
        Limits back;
        ASSERT_TRUE(FromJson(ToJson(limits), back));
        EXPECT_EQ(back.high, std::numeric_limits<float>::max());
        EXPECT_EQ(back.low, -std::numeric_limits<float>::max());
    }
    // Beyond the float range the field keeps its default.
    Limits tooLarge{1, 1};
    ASSERT_TRUE(FromJson(R"({"high":3.5e38,"low":-1e39})", tooLarge));
    EXPECT_EQ(tooLarge.high, 1);
    EXPECT_EQ(tooLarge.low, 1);
}

namespace hooktest {

// A kind added from outside the engine, and a hook over one of the engine's own kinds (a list).
struct Tally {
    // The number of strokes in the text form, so 3 is "|||"; it must not be negative, because
    // Write casts it to an unsigned length.
    int count = 0;
};
struct Holder {
    Tally tally;
    std::vector<Tally> tallies;
    static constexpr auto Fields() { return FieldList(Field("tally", &Holder::tally), Field("tallies", &Holder::tallies)); }
};

}  // namespace hooktest

// A specialization has to be declared before the first ToJson or FromJson that needs it.
template <>
struct engine::JsonCodecHook<hooktest::Tally> {
    static void Write(JsonWriter& out, const hooktest::Tally& value) { out.String(std::string(static_cast<std::size_t>(value.count), '|')); }
    // A template over J so that it can take whichever parsed JSON form the caller has. Returning
    // false before touching value lets the field keep what it held.
    template <class J>
    static bool Read(const J& in, hooktest::Tally& value, JsonContext*) {
        if (!in.is_string()) return false;
        value.count = static_cast<int>(in.template get<std::string_view>().size());
        return true;
    }
};

// A hook for the whole list takes the place of going through its elements with the Tally hook.
template <>
struct engine::JsonCodecHook<std::vector<hooktest::Tally>> {
    static void Write(JsonWriter& out, const std::vector<hooktest::Tally>& value) { out.Int(static_cast<std::int64_t>(value.size())); }
    template <class J>
    static bool Read(const J& in, std::vector<hooktest::Tally>& value, JsonContext*) {
        if (!in.is_number_integer()) return false;
        // Only the length is stored, so reading makes up the elements: 4 gives four tallies with
        // count 1, whatever counts were written.
        value.assign(static_cast<std::size_t>(in.template get<std::int64_t>()), hooktest::Tally{1});
        return true;
    }
};

TEST(JsonRecord, KindsAddedThroughTheHookReadAndWrite) {
    hooktest::Holder holder{{3}, {{}, {}}};
    EXPECT_EQ(ToJson(holder), R"({"tally":"|||","tallies":2})");
    hooktest::Holder read;
    ASSERT_TRUE(FromJson(R"({"tally":"||","tallies":4})", read));
    EXPECT_EQ(read.tally.count, 2);
    ASSERT_EQ(read.tallies.size(), 4u);
    EXPECT_EQ(read.tallies[3].count, 1);
}
