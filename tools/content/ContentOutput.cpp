/*
 * Writes content files under one root folder and collects manifest entries in memory until Finish.
 * Any failed write or repeated address sets a flag that stays set, so callers may carry on and
 * check once at the end.
 */
#include "ContentOutput.h"

#include <cstdio>
#include <fstream>

namespace content {

ContentOutput::ContentOutput(std::filesystem::path folder) : root(std::move(folder)) {}

bool ContentOutput::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Views the same bytes as text without copying them.
    return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool ContentOutput::Write(const std::string& path, std::string_view text) {
    const std::filesystem::path file = root / path;
    std::error_code ec;
    // The error code keeps this from throwing; without the folder, opening the file below fails
    // and is reported.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Unchanged files are left alone, so that nothing downstream rebuilds for nothing.
    {
        // The block closes the reader before the file is opened for writing.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) return true;
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Also true when the file could not be opened.
    if (!out) {
        std::fprintf(stderr, "qv_content: cannot write %s\n", path.c_str());
        failed = true;
        return false;
    }
    return true;
}

void ContentOutput::List(const std::string& address, const std::string& type, const std::string& path,
                         nlohmann::ordered_json settings) {
    if (entries.count(address) > 0) {
        std::fprintf(stderr, "qv_content: the address %s is made twice\n", address.c_str());
        failed = true;
        return;
    }
    nlohmann::ordered_json entry = {{"type", type}, {"path", path}};
    // A setting named "type" or "path" would replace the value above.
    for (auto it = settings.begin(); it != settings.end(); ++it) entry[it.key()] = it.value();
    entries.emplace(address, std::move(entry));
}

bool ContentOutput::Finish() {
    std::string text = "{\n  \"assets\": {\n";
    std::size_t i = 0;
    for (const auto& [address, entry] : entries) {
        text += "    " + nlohmann::ordered_json(address).dump() + ": " + entry.dump();
        // A comma follows each entry but the last.
        text += ++i < entries.size() ? ",\n" : "\n";
    }
    text += "  }\n}\n";
    // Comes before the return, so a failed manifest write counts too.
    Write("manifest.json", text);
    return !failed;
}

}  // namespace content
