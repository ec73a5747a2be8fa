#pragma once
// Writes compact JSON text straight into a string, with the number forms saves rely on:
// - floats in their shortest text that reads back to the same 32-bit value (0.1f is "0.1"),
//   doubles in their shortest round-trip text, -0 as "-0.0" so that its sign survives;
// - integers (64-bit included) exactly;
// - no NaN or Infinity tokens: NaN is written as 0, +/-Infinity as the largest finite value of
//   the same sign (a float infinity as 3.4028235e+38), so limits stay limits when read back;
// - strings with invalid UTF-8 replaced by U+FFFD (each maximal invalid sequence), control
//   characters escaped; never throws.
// Commas and colons are placed by the writer; keys come from Key() before each object member.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JsonContext;

class JsonWriter {
public:
    // Appends to `out`. The context is handed to field kinds that need document state.
    explicit JsonWriter(std::string& out, JsonContext* context = nullptr) : out(out), context(context) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);

    JsonContext* Context() const { return context; }

    // Appends `text` as a JSON string body (no quotes), escaped, invalid UTF-8 replaced.
    static void AppendEscaped(std::string& out, std::string_view text);

private:
    void BeforeValue();

    std::string& out;
    JsonContext* context;
    bool hadMember = false;
    bool afterKey = false;
};

}  // namespace engine
