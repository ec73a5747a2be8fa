#include "engine/io/File.h"

#include "engine/core/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

namespace engine::File {
namespace {

std::optional<std::size_t>& InjectedFailure() {
    static std::optional<std::size_t> bytes;
    return bytes;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Describe(std::string_view what, const std::filesystem::path& path, int error) {
    return fmt::format("{} {}: {}", what, path.string(), ErrorText(error));
}

// Writes the whole buffer, retrying short writes and interruptions. Returns 0 or an errno value.
int WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Creates a new temporary file beside the target. Returns the descriptor or -1 with errno set.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    static unsigned long counter = 0;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder / fmt::format(".{}.tmp{}-{}", target.filename().string(), static_cast<long>(::getpid()), ++counter);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void SyncFolder(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already in place: a folder that cannot be synced only weakens durability.
    if (fd < 0 || ::fsync(fd) != 0) Debug::LogWarning(Describe("Could not sync folder of", target, errno));
    if (fd >= 0) ::close(fd);
}

}  // namespace

TextResult ReadAllText(const std::filesystem::path& path) {
    TextResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {false, {}, Describe("Could not open", path, errno)};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) result.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return {false, {}, Describe("Could not read", path, error)};
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

IoResult WriteAllText(const std::filesystem::path& path, std::string_view text, FileSync sync) {
    std::filesystem::path tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) return IoResult::Failure(Describe("Could not create a temporary file for", path, errno));

    auto fail = [&](std::string error) {
        ::unlink(tempPath.c_str());
        return IoResult::Failure(std::move(error));
    };

    std::optional<std::size_t> injected = std::exchange(InjectedFailure(), std::nullopt);
    const std::size_t size = injected ? std::min(*injected, text.size()) : text.size();
    if (const int error = WriteFully(fd, text.data(), size)) {
        ::close(fd);
        return fail(Describe("Could not write", tempPath, error));
    }
    if (injected) {
        ::close(fd);
        return fail(fmt::format("Could not write {}: injected write failure after {} bytes", tempPath.string(), size));
    }
    if (sync == FileSync::Full && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Describe("Could not sync", tempPath, error));
    }
    if (::close(fd) != 0) return fail(Describe("Could not close", tempPath, errno));
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return fail(Describe("Could not replace", path, errno));
    if (sync == FileSync::Full) SyncFolder(path);
    return IoResult::Success();
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

IoResult Delete(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return IoResult::Success();
        return IoResult::Failure(Describe("Could not delete", path, errno));
    }
    if (S_ISDIR(info.st_mode)) return IoResult::Failure(Describe("Could not delete", path, EISDIR));
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return IoResult::Failure(Describe("Could not delete", path, errno));
    return IoResult::Success();
}

void FailNextWriteAfter(std::size_t bytes) { InjectedFailure() = bytes; }
void ClearInjectedFailure() { InjectedFailure().reset(); }

}  // namespace engine::File
