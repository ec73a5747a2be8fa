/*
 * Checks a model from the outside in and stops at the first fault, returning a short text that
 * names it. The header and chunk sizes are settled first, since the JSON and binary data are cut
 * out by them; buffer views, accessors, nodes, meshes and animations are then checked against each
 * other. It is stricter than glTF itself: accessors must be floats that fill their views, and
 * primitives must carry normals and colours.
 */
#pragma once
// Reads back a .glb as a glTF loader would see its structure: the header and chunks, the JSON,
// and every accessor inside its buffer view and the binary chunk. Empty text when it is sound,
// else what is wrong.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace toolstest {

// Filled as the check proceeds, so after a failure it may hold just the JSON, or nothing new. The
// binary part is the whole chunk, padding included.
struct Glb {
    nlohmann::json json;
    std::vector<std::uint8_t> bin;
};

inline std::string CheckGlb(const std::vector<std::uint8_t>& bytes, Glb& out) {
    // Copies the bytes because the offset may not be aligned for a 32-bit read. It does no bounds
    // check, so the size must be tested before each call.
    auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The size test comes first so that short input returns before any read; 20 bytes cover the
    // file header and the first chunk's header.
    if (bytes.size() < 20 || u32(0) != 0x46546C67u || u32(4) != 2 || u32(8) != bytes.size()) return "bad header";
    const std::uint32_t jsonLength = u32(12);
    if (u32(16) != 0x4E4F534Au || 20 + jsonLength > bytes.size() || jsonLength % 4 != 0) return "bad JSON chunk";
    out.json = nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength, nullptr, false);
    if (out.json.is_discarded()) return "JSON chunk does not parse";
    // With 100 bytes of JSON, the second chunk's header starts at 120 and its data at 128.
    const std::size_t binAt = 20 + jsonLength;
    if (binAt + 8 > bytes.size() || u32(binAt + 4) != 0x004E4942u) return "no BIN chunk";
    const std::uint32_t binLength = u32(binAt);
    // Equality, so nothing may follow the binary chunk.
    if (binAt + 8 + binLength != bytes.size()) return "BIN chunk length";
    out.bin.assign(bytes.begin() + static_cast<std::ptrdiff_t>(binAt + 8), bytes.end());
    const auto& j = out.json;
    if (j["asset"]["version"] != "2.0") return "not glTF 2.0";
    if (j["buffers"][0]["byteLength"].get<std::size_t>() > binLength) return "buffer longer than BIN";
    const std::size_t views = j.value("bufferViews", nlohmann::json::array()).size();
    for (const auto& view : j.value("bufferViews", nlohmann::json::array()))
        if (view["byteOffset"].get<std::size_t>() + view["byteLength"].get<std::size_t>() > binLength) return "view out of BIN";
    for (const auto& accessor : j.value("accessors", nlohmann::json::array())) {
        const std::size_t v = accessor["bufferView"].get<std::size_t>();
        if (v >= views) return "accessor names no view";
        const std::string type = accessor["type"];
        const std::size_t components = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : 4;
        if (accessor["componentType"] != 5126) return "accessor not float";
        // A VEC3 accessor with count 24 needs a view of exactly 24 * 3 * 4 = 288 bytes, so
        // interleaved or shared views are refused.
        if (accessor["count"].get<std::size_t>() * components * 4 != j["bufferViews"][v]["byteLength"].get<std::size_t>())
            return "accessor count does not fill its view";
    }
    const std::size_t nodes = j["nodes"].size();
    // Counts how often each node is named as a child; roots stay at 0, and a node hierarchy allows
    // one parent at most.
    std::vector<int> parents(nodes, 0);
    for (const auto& node : j["nodes"])
        for (const auto& child : node.value("children", nlohmann::json::array())) {
            if (child.get<std::size_t>() >= nodes) return "child out of range";
            ++parents[child.get<std::size_t>()];
        }
    for (int p : parents)
        if (p > 1) return "a node with two parents";
    for (const auto& mesh : j.value("meshes", nlohmann::json::array()))
        for (const auto& primitive : mesh["primitives"]) {
            const auto& a = primitive["attributes"];
            for (const char* name : {"POSITION", "NORMAL", "COLOR_0"})
                if (!a.contains(name)) return std::string("a primitive without ") + name;
            const auto count = j["accessors"][a["POSITION"].get<std::size_t>()]["count"];
            // Vertices are taken three by three as triangles, so 36 positions make 12.
            if (count.get<std::size_t>() % 3 != 0) return "positions are not whole triangles";
            for (const char* name : {"NORMAL", "COLOR_0"})
                if (j["accessors"][a[name].get<std::size_t>()]["count"] != count) return std::string(name) + " count";
        }
    for (const auto& animation : j.value("animations", nlohmann::json::array()))
        for (const auto& channel : animation["channels"])
            if (channel["target"]["node"].get<std::size_t>() >= nodes) return "animation of a missing node";
    return {};
}

}  // namespace toolstest
