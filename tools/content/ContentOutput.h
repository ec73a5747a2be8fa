#pragma once
// Where the content tool writes: files under the generated content folder, and the manifest that
// lists them by address ("manifest.json" in that folder, the same shape as the hand-written one,
// addresses sorted). Writing the same content twice gives the same bytes.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class ContentOutput {
public:
    explicit ContentOutput(std::filesystem::path root);

    // Writes a file at `path` (relative, '/' between names); false with a message when it fails.
    bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes);
    bool Write(const std::string& path, std::string_view text);
    // Lists an address of the manifest; `settings` are the entry's other keys (sprite pivot, ...).
    // An address listed twice is a fault of the tool: reported, the first stands.
    void List(const std::string& address, const std::string& type, const std::string& path,
              nlohmann::ordered_json settings = nlohmann::ordered_json::object());
    // Writes the manifest; false when anything failed on the way.
    bool Finish();

    const std::filesystem::path& Root() const { return root; }
    std::size_t Count() const { return entries.size(); }

private:
    std::filesystem::path root;
    std::map<std::string, nlohmann::ordered_json> entries;
    bool failed = false;
};

}  // namespace content
