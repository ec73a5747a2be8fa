/*
 * Parses JSON with simdjson and copies the result into a flat array of nodes, with the string
 * bytes in one separate buffer, so a finished document does not depend on the parser that read it.
 * Parse borrows the thread's parser, builds the nodes depth first and assigns the caller's
 * document last. Views point into the node array and are valid only while the document that owns
 * it keeps it.
 */
#include "engine/io/JsonView.h"

#include "engine/io/JsonWriter.h"
#include "engine/io/Utf8.h"

#include <simdjson.h>

#include <cstring>
#include <limits>

namespace engine {
namespace {

// What a default view points at, so the root of an empty document reads as null.
const JsonNode NULL_NODE{};

// Documents are parsed on the loading thread; one parser per thread keeps its buffers between
// documents (allocating them is slower than parsing a megabyte). A parser that grew for a very
// large text is let go, so that it does not hold that memory for the rest of the run (a parser
// holds about 15 bytes for each byte of the largest text it has read).
constexpr std::size_t KEPT_PARSER_CAPACITY = 2u << 20;

simdjson::dom::parser& Parser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

// A parser that refuses texts deeper than MAX_JSON_DEPTH (it keeps its depth when it grows;
// simdjson's depth counts one more level than ours).
constexpr std::size_t PARSER_DEPTH = MAX_JSON_DEPTH + 1;

// A new parser has simdjson's own default depth, so the first use on a thread, or the first after
// Parse let a large one go, goes through the allocation here. The 64 is only a starting capacity.
simdjson::dom::parser& FreshParser(simdjson::dom::parser& parser) {
    if (parser.max_depth() != PARSER_DEPTH) {
        parser = simdjson::dom::parser();
        if (parser.allocate(64, PARSER_DEPTH) != simdjson::SUCCESS) parser = simdjson::dom::parser();  // grows when parsing
    }
    return parser;
}

// Puts a container's node before its contents, and each object member as a key node followed by
// its value's nodes. For {"a":[1,2]} the order is object, "a", array, 1, 2: the object gets length
// 1 and span 5, the array length 2 and span 3.
struct NodeBuilder {
    std::vector<JsonNode>& nodes;
    char* texts;
    std::size_t textsUsed = 0;

    // Strings are packed without terminators, so only the node's length tells where one ends. The
    // buffer must have room for every key and string from the start, because earlier nodes already
    // point into it.
    const char* Keep(std::string_view text) {
        char* at = texts + textsUsed;
        // An empty view may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        textsUsed += text.size();
        return at;
    }

    void AddString(std::string_view text) {
        JsonNode& node = nodes.emplace_back();
        node.type = JsonType::String;
        node.length = static_cast<std::uint32_t>(text.size());
        node.text = Keep(text);
    }

    void Add(simdjson::dom::element value) {
        using simdjson::dom::element_type;
        // An index, not a reference: adding children can reallocate the vector and move this node.
        const std::size_t index = nodes.size();
        switch (value.type()) {
            case element_type::ARRAY: {
                nodes.emplace_back().type = JsonType::Array;
                std::uint32_t count = 0;
                for (simdjson::dom::element element : simdjson::dom::array(value)) {
                    Add(element);
                    ++count;
                }
                nodes[index].length = count;
                break;
            }
            // Members keep the order of the text, and a repeated key gets its own nodes and is
            // counted each time.
            case element_type::OBJECT: {
                nodes.emplace_back().type = JsonType::Object;
                std::uint32_t count = 0;
                for (const simdjson::dom::key_value_pair member : simdjson::dom::object(value)) {
                    AddString(member.key);
                    Add(member.value);
                    ++count;
                }
                nodes[index].length = count;
                break;
            }
            case element_type::INT64: {
                JsonNode& node = nodes.emplace_back();
                node.type = JsonType::Int;
                node.integer = std::int64_t(value);
                break;
            }
            // simdjson uses this type only for integers too large for a signed 64-bit value, such
            // as 9223372036854775808; smaller ones arrive as INT64.
            case element_type::UINT64: {
                JsonNode& node = nodes.emplace_back();
                node.type = JsonType::UInt;
                node.unsignedInteger = std::uint64_t(value);
                break;
            }
            case element_type::DOUBLE: {
                JsonNode& node = nodes.emplace_back();
                node.type = JsonType::Float;
                node.number = double(value);
                break;
            }
            case element_type::STRING:
                AddString(std::string_view(value));
                break;
            case element_type::BOOL: {
                JsonNode& node = nodes.emplace_back();
                node.type = JsonType::Bool;
                node.boolean = bool(value);
                break;
            }
            case element_type::NULL_VALUE:
                nodes.emplace_back();
                break;
        }
        // Set after the children are in, so it covers this node and everything below it; index
        // plus span is where the next sibling starts.
        nodes[index].span = static_cast<std::uint32_t>(nodes.size() - index);
    }
};

void Dump(JsonWriter& out, JsonView value) {
    switch (value.type()) {
        case JsonType::Null: out.Null(); break;
        case JsonType::Bool: out.Bool(value.get<bool>()); break;
        case JsonType::Int: out.Int(value.get<std::int64_t>()); break;
        case JsonType::UInt: out.UInt(value.get<std::uint64_t>()); break;
        case JsonType::Float: out.Double(value.get<double>()); break;
        case JsonType::String: out.String(value.get<std::string_view>()); break;
        case JsonType::Array:
            out.BeginArray();
            for (const JsonView element : value) Dump(out, element);
            out.EndArray();
            break;
        case JsonType::Object:
            out.BeginObject();
            for (auto it = value.begin(); it != value.end(); ++it) {
                out.Key(it.key());
                Dump(out, *it);
            }
            out.EndObject();
            break;
    }
}

}  // namespace

JsonView::JsonView() : node(&NULL_NODE) {}

// The text is written anew from the nodes, so the source's spacing and its choice of escapes are
// not kept.
std::string JsonView::dump() const {
    std::string text;
    JsonWriter writer(text);
    Dump(writer, *this);
    return text;
}

JsonDocument::JsonDocument() = default;
// Moving hands over the heap buffers themselves, so the nodes' text pointers and existing views of
// the moved document stay valid.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonView JsonDocument::Root() const { return nodes.empty() ? JsonView() : JsonView(nodes.data()); }

JsonReadResult JsonDocument::Parse(std::string_view text, JsonDocument& out) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {JsonReadStatus::Empty, "the text is empty"};
    // Node lengths and spans are 32-bit.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        return {JsonReadStatus::NotJson, "the text is larger than 4 GB"};
    simdjson::dom::parser& parser = FreshParser(Parser());
    std::string repaired;
    simdjson::dom::element root;
    simdjson::error_code error = parser.parse(text.data(), text.size()).get(root);
    // Repair happens only after simdjson rejects the encoding, so valid text costs no extra pass
    // or copy.
    if (error == simdjson::UTF8_ERROR) {
        repaired = Utf8::Sanitize(text);
        // The text buffer below is sized from this view, and the repaired text can be longer:
        // U+FFFD takes three bytes where a single bad byte stood.
        text = repaired;
        error = parser.parse(text.data(), text.size()).get(root);
    }
    if (error == simdjson::DEPTH_ERROR) return JsonTooDeepResult();
    if (error) return {JsonReadStatus::NotJson, simdjson::error_message(error)};
    if (root.is_null()) return {JsonReadStatus::Empty, "the text holds null"};

    JsonDocument document;
    document.texts = std::make_unique<char[]>(text.size() + 1);  // strings unescaped are never longer
    // A guess of one node per eight bytes of text; denser documents just make the vector grow.
    document.nodes.reserve(text.size() / 8 + 1);
    NodeBuilder builder{document.nodes, document.texts.get()};
    builder.Add(root);
    // Must come after the build, since root and its strings live in the parser's buffers until
    // they are copied.
    if (parser.capacity() > KEPT_PARSER_CAPACITY) parser = simdjson::dom::parser();
    out = std::move(document);
    return {};
}

JsonReadResult JsonDocument::ParseObject(std::string_view text, JsonDocument& out) {
    // Parsed into a local first, so a text such as [1], valid but not an object, leaves the
    // caller's document as it was.
    JsonDocument document;
    JsonReadResult result = Parse(text, document);
    if (!result) return result;
    if (!document.Root().is_object()) return {JsonReadStatus::NotObject, "the JSON text is not an object"};
    out = std::move(document);
    return result;
}

}  // namespace engine
