/*
 * Turns JSON text into a document tree (Parse) or straight into a typed record (ReadInto), both
 * driven by the parser's events. Both turn away blank text and NUL bytes and repair invalid UTF-8,
 * then let a handler follow the text with a stack of open containers. The first value of a
 * repeated name wins, and unwanted values are passed over by counting depth, so a syntax error
 * inside them still fails the read. Parse changes its output only on success, whereas ReadInto
 * writes into the record as it goes.
 */
#include "core/remote/RemoteJson.h"

#include "engine/io/Utf8.h"

#include <exception>
#include <string>
#include <unordered_set>
#include <utility>

namespace RemoteJson {

namespace {

// The value types the JSON parser's event handlers take.
struct SaxTypes {
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;
};

// Whether a container may open inside `open` others; otherwise the error says why not.
bool WithinDepth(std::size_t open, std::string& error) {
    // `open` excludes the container about to open, so the outermost one asks with 0 and at most
    // MAX_DEPTH are ever open together.
    if (open < static_cast<std::size_t>(MAX_DEPTH)) return true;
    error = "the text is nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    return false;
}

// The parser takes a NUL byte for the end of the text; anything after it would go unread.
constexpr std::string_view NUL_ERROR = "the text holds a NUL byte";
bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Builds the document tree from the parser's events; a repeated member name skips its value.
class FirstWinsBuilder : public SaxTypes {
public:
    // Starts as null and stays so for the text "null", which Parse reports as Empty.
    Json root;
    WarningTally repeated;
    std::string error;

    bool null() { return Place(Json(nullptr)); }
    bool boolean(bool value) { return Place(Json(value)); }
    bool number_integer(number_integer_t value) { return Place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Place(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Place(Json(value)); }
    bool string(string_t& value) { return Place(Json(std::move(value))); }
    bool binary(binary_t& value) { return Place(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // A repeated name arms skipNext for exactly one value. In {"a":1,"a":{"b":[2]},"c":3} the
    // second "a" raises skipDepth to 1 at its object and 2 at the array, both closings bring it
    // back to 0, and "c" is stored normally.
    bool key(string_t& name) {
        if (skipDepth > 0) return true;
        Json& object = *stack.back();
        if (object.contains(name)) {
            repeated.Add([&] { return name; });
            skipNext = true;
        } else {
            // operator[] inserts the member as null at once, so the name counts as taken before
            // its value arrives.
            member = &object[name];
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

private:
    // Where the next value goes; null when it is skipped.
    Json* Slot() {
        // Only the outermost value finds the stack empty.
        if (stack.empty()) return &root;
        Json& parent = *stack.back();
        if (parent.is_array()) {
            parent.push_back(nullptr);
            return &parent.back();
        }
        return member;
    }

    bool Place(Json value) {
        if (skipDepth > 0) return true;
        // A skipped scalar ends the skip here; a skipped container ends it in Close.
        if (skipNext) {
            skipNext = false;
            return true;
        }
        *Slot() = std::move(value);
        return true;
    }

    bool Open(Json container) {
        // Skipped containers count towards the depth too, so nesting under a repeated name cannot
        // exceed the limit.
        if (!WithinDepth(stack.size() + static_cast<std::size_t>(skipDepth), error)) return false;
        if (skipDepth > 0 || skipNext) {
            skipNext = false;
            // From here until the matching Close, keys and values are ignored and nothing is
            // pushed on the stack.
            ++skipDepth;
            return true;
        }
        Json* slot = Slot();
        *slot = std::move(container);
        stack.push_back(slot);
        return true;
    }

    bool Close() {
        if (skipDepth > 0) {
            --skipDepth;
            return true;
        }
        stack.pop_back();
        return true;
    }

    // Open containers, outermost first, pointing into `root`. A parent gains no element while a
    // child is open, so growing an array never moves a container that is still on the stack.
    std::vector<Json*> stack;
    // The object member named by the last key that was not a repeat; read only when the top of the
    // stack is an object.
    Json* member = nullptr;
    int skipDepth = 0;
    bool skipNext = false;
};

}  // namespace

ParseResult Parse(std::string_view text, Json& out, std::string_view source) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {ParseStatus::Empty, "the text is empty"};
    if (HoldsNul(text)) return {ParseStatus::NotJson, std::string(NUL_ERROR)};
    // Declared outside the branch because `text` may view it until parsing ends.
    std::string repaired;
    if (!engine::Utf8::IsValid(text)) {
        repaired = engine::Utf8::Sanitize(text);
        text = repaired;
    }
    FirstWinsBuilder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        return {ParseStatus::NotJson, e.what()};
    }
    if (!ok) return {ParseStatus::NotJson, builder.error.empty() ? "the text is not JSON" : builder.error};
    // Logged before the root's kind is checked, so an array root with repeated keys inside still
    // gets its warning.
    builder.repeated.Report(source, "Remote {0}: key {1} is repeated; the first value is kept",
                            "Remote {0}: {2} keys are repeated, the first {1}; the first value of each is kept");
    if (builder.root.is_null()) return {ParseStatus::Empty, "the text holds null"};
    if (!builder.root.is_object()) return {ParseStatus::NotObject, "the JSON text is not an object"};
    out = std::move(builder.root);
    return {};
}

namespace detail {

namespace {

// Fills a record from the parser's events through the type-erased slots of RemoteJson.h.
class RecordReader : public SaxTypes {
public:
    // `root` must describe a record, and the text behind `source` must outlive the reader, which
    // keeps only a view.
    RecordReader(Slot root, std::string_view source) : root(root), source(source) {}

    RecordRead result;

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool value) { return Value(Json(value)); }
    bool number_integer(number_integer_t value) { return Value(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Value(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Value(Json(value)); }
    bool string(string_t& value) { return Value(Json(std::move(value))); }
    bool binary(binary_t& value) { return Value(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Ops::Kind::Record); }
    bool start_array(std::size_t) { return Open(Ops::Kind::List); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& name) {
        if (skipDepth > 0) return true;
        Frame& top = stack.back();
        // Set before any counting, since Path takes the member's name from here.
        top.key = name;
        // With an empty slot, Next yields a null target, which is how the value of an unknown or
        // repeated key gets skipped.
        top.pending = Slot{};
        Slot field;
        const int index = top.slot.ops->field(top.slot.target, name, field);
        if (index >= 0) {
            // One bit for each field, so a record can have at most 64 fields.
            const std::uint64_t bit = std::uint64_t{1} << index;
            if (top.seen & bit) {
                Count(repeated);
            } else {
                // Marked at the key, whatever the value turns out to be: in {"c":null,"c":5} the 5
                // is skipped and the field keeps its default.
                top.seen |= bit;
                top.pending = field;
                top.pendingIndex = index;
            }
        } else if (!top.unknown.insert(name).second) {
            Count(repeated);
        } else {
            Count(unknown);
        }
        return true;
    }

    // One line for each kind of warning.
    void Report() const {
        repeated.Report(source, "Remote {0}: key {1} is repeated; the first value is kept",
                        "Remote {0}: {2} keys are repeated, the first {1}; the first value of each is kept");
        unknown.Report(source, "Remote {0}: unknown key {1} skipped", "Remote {0}: {2} unknown keys skipped, the first {1}");
        wrongType.Report(source, "Remote {0}: {1} has a value of the wrong type; it is not used",
                         "Remote {0}: {2} values of the wrong type are not used, the first {1}");
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        result.status = ParseStatus::NotJson;
        result.error = e.what();
        return false;
    }

private:
    struct Frame {
        explicit Frame(Slot slot) : slot(slot) {}

        Slot slot;
        std::string key;                   // records: the member being read
        int index = -1;                    // lists: the element being read
        Slot pending;                      // records: where the member's value goes
        int pendingIndex = -1;             // records: the field of `pending`
        std::uint64_t seen = 0;                   // records: fields already given
        std::unordered_set<std::string> unknown;  // records: unknown members already met
    };

    // Where the next value goes (its target is null when the value is skipped).
    Slot Next() {
        Frame& top = stack.back();
        if (top.slot.ops->kind == Ops::Kind::List) {
            // Advances for null and wrongly typed elements as well, which still append an entry,
            // so the indices in warnings match the document.
            ++top.index;
            return top.slot.ops->append(top.slot.target);
        }
        // Taking the slot empties it, but pendingIndex stays for Open to use.
        return std::exchange(top.pending, Slot{});
    }

    // Steps through optionals to the value they hold (made a default one), remembering the
    // outermost so that a value of the wrong kind can empty it again.
    static Slot Resolve(Slot slot, Slot& optional) {
        while (slot.ops->kind == Ops::Kind::Optional) {
            if (!optional.target) optional = slot;
            slot = slot.ops->emplace(slot.target);
        }
        return slot;
    }

    bool Value(const Json& value) {
        if (skipDepth > 0) return true;
        if (stack.empty()) {
            result.status = value.is_null() ? ParseStatus::Empty : ParseStatus::NotObject;
            result.error = value.is_null() ? "the text holds null" : "the JSON text is not an object";
            // Stops the parser; ReadInto keeps the status set here.
            return false;
        }
        const Slot slot = Next();
        if (!slot.target) return true;
        if (value.is_null()) {
            // Null empties an optional and leaves any other field as it was; it is not counted as
            // a wrong type.
            if (slot.ops->kind == Ops::Kind::Optional) slot.ops->reset(slot.target);
            return true;
        }
        Slot optional;
        const Slot inner = Resolve(slot, optional);
        if (inner.ops->kind == Ops::Kind::Scalar && inner.ops->read(inner.target, value)) return true;
        // Resolve has already filled the optional with a default value, which would otherwise pass
        // for delivered data.
        if (optional.target) optional.ops->reset(optional.target);
        Count(wrongType);
        return true;
    }

    bool Open(Ops::Kind kind) {
        if (!WithinDepth(stack.size() + static_cast<std::size_t>(skipDepth), result.error)) {
            result.status = ParseStatus::NotJson;
            return false;
        }
        if (skipDepth > 0) {
            ++skipDepth;
            return true;
        }
        if (stack.empty()) {
            if (kind != Ops::Kind::Record) {
                result.status = ParseStatus::NotObject;
                result.error = "the JSON text is not an object";
                return false;
            }
            stack.emplace_back(root);
            return true;
        }
        // Must come before the push below, as it works on the enclosing container's frame.
        const Slot slot = Next();
        if (!slot.target) {
            // Counts this container itself, so its own Close returns the depth to 0.
            skipDepth = 1;
            return true;
        }
        Slot optional;
        const Slot inner = Resolve(slot, optional);
        if (inner.ops->kind != kind) {
            if (optional.target) optional.ops->reset(optional.target);
            Count(wrongType);
            skipDepth = 1;
            return true;
        }
        if (kind == Ops::Kind::List) {
            // Drops default elements, so the list holds only what the document gives.
            inner.ops->clear(inner.target);
            // A stack of one means the list belongs directly to the root record.
            // {"remoteLevels":[]} sets bit 0 although it has no entries, while a null or missing
            // array leaves it clear; RemoteDocument::Parse derives hasArray from that bit.
            if (stack.size() == 1) result.rootFieldsWithArray |= std::uint64_t{1} << stack.back().pendingIndex;
        }
        stack.emplace_back(inner);
        return true;
    }

    bool Close() {
        if (skipDepth > 0)
            --skipDepth;
        else
            stack.pop_back();
        return true;
    }

    // The path of the value being read, e.g. "remoteRefineries[0].t[2].c".
    std::string Path() const {
        std::string path;
        // Each record adds its current key and each list its current index, so the path is right
        // only while the value is being read.
        for (const Frame& frame : stack) {
            if (frame.slot.ops->kind == Ops::Kind::List) {
                path += '[';
                path += std::to_string(frame.index);
                path += ']';
            } else {
                if (!path.empty()) path += '.';
                path += frame.key;
            }
        }
        return path;
    }

    void Count(WarningTally& tally) const {
        tally.Add([this] { return Path(); });
    }

    Slot root;
    std::string_view source;
    std::vector<Frame> stack;
    int skipDepth = 0;
    WarningTally repeated;
    WarningTally unknown;
    WarningTally wrongType;
};

}  // namespace

// On failure the root record may already be partly filled, so callers must discard it, as
// RemoteDocument::Parse does by returning a fresh one.
RecordRead ReadInto(std::string_view text, Slot root, std::string_view source) {
    RecordRead empty;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        empty.status = ParseStatus::Empty;
        empty.error = "the text is empty";
        return empty;
    }
    if (HoldsNul(text)) {
        empty.status = ParseStatus::NotJson;
        empty.error = NUL_ERROR;
        return empty;
    }
    std::string repaired;
    if (!engine::Utf8::IsValid(text)) {
        repaired = engine::Utf8::Sanitize(text);
        text = repaired;
    }
    RecordReader reader(root, source);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &reader)) {
            // Warnings are logged only for a text read to its end; a failed read gives just its
            // error.
            reader.Report();
            // The explicit move is needed because a member of a local object is not moved
            // automatically on return.
            return std::move(reader.result);
        }
    } catch (const std::exception& e) {
        reader.result.status = ParseStatus::NotJson;
        reader.result.error = e.what();
    }
    // Covers a parse that stopped without any handler setting a status; more precise errors are
    // kept.
    if (reader.result.status == ParseStatus::Ok) {
        reader.result.status = ParseStatus::NotJson;
        reader.result.error = "the text is not JSON";
    }
    // Arrays met before the failure must not count as delivered.
    reader.result.rootFieldsWithArray = 0;
    return std::move(reader.result);
}

}  // namespace detail

}  // namespace RemoteJson
