/*
 * Sample data for checking how records turn into JSON and back. Each record type lists its members
 * in a static Fields(), and that list, not the struct layout, decides what is written and in which
 * order. DEFAULT_TEXT is the text of a default-constructed Record, so a changed default, field or
 * order must be repeated there.
 */
#pragma once
// A record with a field of every kind, read and written by the JSON tests.

#include "engine/io/JsonRecord.h"
#include "engine/io/RecordField.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sample {

using engine::Field;
using engine::FieldList;

// Saved as the number, so Wood appears as 3; the gaps show that values are not positions.
enum class Kind { None = 0, Wood = 3, Crab = 31 };

struct Pickup {
    int amount = 5;
    std::string key = "rock";
    static constexpr auto Fields() { return FieldList(Field("amount", &Pickup::amount), Field("key", &Pickup::key)); }
};

// Has no Fields() of its own; Record lists the inherited saveVersion. The type of
// &Record::saveVersion is a pointer to a member of RecordBase, which Field has to accept.
struct RecordBase {
    std::string saveVersion = "1.7.3";
    std::string savePath = "/not/saved";  // not listed: never written or read
};

struct Record : RecordBase {
    int level = 1;
    float volume = 0.1f;
    double ratio = 0.25;
    bool muted = true;
    // Too large for a 32-bit int, so it needs the 64-bit path.
    std::int64_t tick = 638500000000000000;
    Kind kind = Kind::Wood;
    std::string name = "Kelvo";
    std::vector<int> numbers{1, 2};
    std::vector<Pickup> pickups;
    Pickup best;
    // JSON object keys are strings, so the int keys have to be turned into text and back.
    std::map<int, float> tiers;
    // std::uint8_t is usually a character type, yet it must be written as the number 7.
    std::uint8_t small = 7;

    static constexpr auto Fields() {
        return FieldList(Field("saveVersion", &Record::saveVersion), Field("level", &Record::level),
                         Field("volume", &Record::volume), Field("ratio", &Record::ratio), Field("muted", &Record::muted),
                         Field("tick", &Record::tick), Field("kind", &Record::kind), Field("name", &Record::name),
                         Field("numbers", &Record::numbers), Field("pickups", &Record::pickups),
                         Field("best", &Record::best), Field("tiers", &Record::tiers), Field("small", &Record::small));
    }
};

inline constexpr const char* DEFAULT_TEXT =
    R"({"saveVersion":"1.7.3","level":1,"volume":0.1,"ratio":0.25,"muted":true,"tick":638500000000000000,)"
    R"("kind":3,"name":"Kelvo","numbers":[1,2],"pickups":[],"best":{"amount":5,"key":"rock"},"tiers":{},"small":7})";

// Texts that hold no record, and how reading reports each.
struct NotARecordCase {
    const char* text;
    engine::JsonReadStatus status;
};
// Blank text and a lone null count as Empty, while valid JSON of another kind is NotObject. A
// surplus brace or a bare NaN makes the whole text NotJson.
inline constexpr NotARecordCase NOT_A_RECORD[] = {
    {"", engine::JsonReadStatus::Empty},
    {" \n\t", engine::JsonReadStatus::Empty},
    {"null", engine::JsonReadStatus::Empty},
    {" null ", engine::JsonReadStatus::Empty},
    {"not json", engine::JsonReadStatus::NotJson},
    {"{\"level\":4", engine::JsonReadStatus::NotJson},
    {"{\"level\":4}}", engine::JsonReadStatus::NotJson},
    {"{\"level\":NaN}", engine::JsonReadStatus::NotJson},
    {"[{\"level\":4}]", engine::JsonReadStatus::NotObject},
    {"5", engine::JsonReadStatus::NotObject},
    {"\"text\"", engine::JsonReadStatus::NotObject},
};

}  // namespace sample
