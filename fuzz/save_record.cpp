// Save records: the input is written as each of the three save files in a temporary data
// folder, loaded, and saved again.
#include "FuzzSupport.h"

#include "core/save/Save.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // In memory when the machine has it: every load and save syncs its files.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qv-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        engine::DataFolder::SetPath(pattern);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

template <class Record>
void LoadAndSave(Record& record, std::string_view text) {
    (void)engine::File::WriteAllText(record.savePath, text, engine::FileSync::Skip);
    record.Load();
    record.Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::filesystem::path& folder = Folder();
    const std::string_view text = fuzz::Text(data, size);
    LoadAndSave(Save::SettingsData(), text);
    LoadAndSave(Save::GameData(), text);
    LoadAndSave(Save::ItemData(), text);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
    return 0;
}
