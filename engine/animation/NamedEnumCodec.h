#pragma once
// JSON codec for enumerations written by name ("Trigger", "If"), so that authored documents read
// plainly. Reading also takes the enumeration's integer value; a name or number outside the table
// keeps the default.
//
//     inline constexpr EnumName<Mode> MODE_NAMES[] = {{Mode::A, "A"}, {Mode::B, "B"}};
//     template <> struct JsonCodec<Mode> : NamedEnumCodec<Mode, MODE_NAMES> {};

#include "engine/io/JsonCodec.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E, const auto& Names>
struct NamedEnumCodec {
    using Underlying = std::underlying_type_t<E>;

    static void Write(JsonWriter& out, E value) {
        for (const auto& entry : Names) {
            if (entry.value == value) {
                out.String(entry.name);
                return;
            }
        }
        out.Int(static_cast<std::int64_t>(static_cast<Underlying>(value)));
    }

    template <class J>
    static bool Read(const J& in, E& value, JsonContext*) {
        if (in.is_string()) {
            const auto text = in.template get<std::string_view>();
            for (const auto& entry : Names) {
                if (entry.name == text) {
                    value = entry.value;
                    return true;
                }
            }
            return false;
        }
        Underlying raw{};
        if (!json_detail::ReadInteger(in, raw)) return false;
        for (const auto& entry : Names) {
            if (static_cast<Underlying>(entry.value) == raw) {
                value = entry.value;
                return true;
            }
        }
        return false;
    }
};

}  // namespace engine
