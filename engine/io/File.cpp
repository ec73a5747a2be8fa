/*
 * Reads whole files and replaces them by writing a temporary file in the same folder and renaming
 * it over the target, so a reader finds either the old text or the new one. Failures come back as
 * results with a message built from errno. Temporary names carry the writer's process id, which
 * RemoveLeftoverTemporaries later uses to tell abandoned files from those of running processes.
 */
#include "engine/io/File.h"

#include "engine/core/Debug.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace engine::File {
namespace {

// The test hook's pending failure; writes may run on another thread than the test.
std::mutex& InjectedFailureLock() {
    static std::mutex lock;
    return lock;
}

// An empty optional means no failure is pending; 0 is a real setting that fails before the first
// byte.
std::optional<std::size_t>& InjectedFailure() {
    static std::optional<std::size_t> bytes;
    return bytes;
}

// Taking and clearing under one lock makes the failure hit exactly one write, even when several
// threads write at once.
std::optional<std::size_t> TakeInjectedFailure() {
    const std::lock_guard lock(InjectedFailureLock());
    return std::exchange(InjectedFailure(), std::nullopt);
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The error number is passed in by value, because building the text could change errno.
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
        // If 4096 of 10000 bytes were taken, the next write starts at byte 4096 with 5904 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Creates a new temporary file beside the target. Returns the descriptor or -1 with errno set.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    static std::atomic<unsigned long> counter = 0;
    // The temporary file must share the target's folder, since rename does not work across file
    // systems.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For SaveData.json in process 1234 the first name is ".SaveData.json.tmp1234-1".
        // TemporaryOwner parses this format, so the two must change together. The atomic counter
        // gives threads different names.
        tempPath = folder / fmt::format(".{}.tmp{}-{}", target.filename().string(), static_cast<long>(::getpid()), ++counter);
        // O_EXCL refuses a file that already exists, and the loop then tries the next number.
        // Other errors return at once with errno intact.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The process id in a temporary file's name (".<name>.tmp<pid>-<n>"), or 0 when the name is none.
long TemporaryOwner(const std::string& name) {
    if (name.size() < 2 || name.front() != '.') return 0;
    const std::size_t dash = name.rfind('-');
    if (dash == std::string::npos || dash + 1 == name.size()) return 0;
    for (std::size_t i = dash + 1; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    // Walks back over the digits before the dash: in ".SaveData.json.tmp1234-1" start ends at the
    // first digit of 1234.
    std::size_t start = dash;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    constexpr std::string_view marker = ".tmp";
    // The extra 2 demands the leading dot and at least one character of a name before the marker,
    // as in ".a.tmp12-3".
    if (start == dash || start < marker.size() + 2 || name.compare(start - marker.size(), marker.size(), marker) != 0) return 0;
    // Nine digits at most keep the number within the range of stol and of a 32-bit process id.
    if (dash - start > 9) return 0;
    return std::stol(name.substr(start, dash - start));
}

// Where a write of `path` must go: the file that a symbolic link at the path leads to (through
// every link on the way, also when that file does not exist yet), else the path itself.
std::filesystem::path WriteTarget(const std::filesystem::path& path, int& error) {
    error = 0;
    std::filesystem::path target = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        // A failed lstat ends the walk as well, which is how a link to a file not yet created
        // yields that file's path.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        // Links that form a circle would never end; after 40 hops the walk gives up.
        if (hops == 40) {
            error = ELOOP;
            return path;
        }
        std::error_code failure;
        const std::filesystem::path next = std::filesystem::read_symlink(target, failure);
        if (failure) {
            error = failure.value();
            return path;
        }
        // A relative link counts from the folder holding the link: /data/save.json leading to
        // ../store/save.json gives /data/../store/save.json.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// The file is already in place: a folder that cannot be synced only weakens durability, which
// the warning says.
void SyncFolder(const std::filesystem::path& target, std::string& warning) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A rename is recorded in the folder, so the folder needs its own sync. The message is built
    // before close, which could overwrite errno.
    if (fd < 0 || ::fsync(fd) != 0) warning = Describe("Could not sync folder of", target, errno);
    if (fd >= 0) ::close(fd);
}

}  // namespace

// Reads until end of file and uses the reported size only to reserve memory, because the size can
// be 0 for special files or change during the read. A failed read returns no partial text.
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
            // Saved before close, which may set errno itself.
            const int error = errno;
            ::close(fd);
            return {false, {}, Describe("Could not read", path, error)};
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

// Logs the warning itself, while the overload below hands it back to the caller. A warning comes
// only with a write that succeeded.
IoResult WriteAllText(const std::filesystem::path& path, std::string_view text, FileSync sync) {
    std::string warning;
    IoResult result = WriteAllText(path, text, sync, warning);
    if (!warning.empty()) Debug::LogWarning(warning);
    return result;
}

IoResult WriteAllText(const std::filesystem::path& linkOrPath, std::string_view text, FileSync sync, std::string& warning) {
    int linkError = 0;
    // Links are followed first, because rename would otherwise replace the link itself with a
    // plain file.
    const std::filesystem::path path = WriteTarget(linkOrPath, linkError);
    if (linkError) return IoResult::Failure(Describe("Could not follow the link", linkOrPath, linkError));
    std::filesystem::path tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) return IoResult::Failure(Describe("Could not create a temporary file for", path, errno));

    // Each failure after the temporary file exists goes through here, so that it is removed. The
    // message argument is built before unlink runs and still sees the right errno.
    auto fail = [&](std::string error) {
        ::unlink(tempPath.c_str());
        return IoResult::Failure(std::move(error));
    };

    const std::optional<std::size_t> injected = TakeInjectedFailure();
    // For a text of 100 bytes, an injected 30 writes 30 and fails; an injected 500 writes all 100
    // and still fails.
    const std::size_t size = injected ? std::min(*injected, text.size()) : text.size();
    if (const int error = WriteFully(fd, text.data(), size)) {
        ::close(fd);
        return fail(Describe("Could not write", tempPath, error));
    }
    if (injected) {
        ::close(fd);
        return fail(fmt::format("Could not write {}: injected write failure after {} bytes", tempPath.string(), size));
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name
    // with incomplete contents.
    if (sync == FileSync::Full && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Describe("Could not sync", tempPath, error));
    }
    // Some file systems report a write error only at close, so this is checked while the old file
    // is still in place.
    if (::close(fd) != 0) return fail(Describe("Could not close", tempPath, errno));
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return fail(Describe("Could not replace", path, errno));
    if (sync == FileSync::Full) SyncFolder(path, warning);
    return IoResult::Success();
}

// Follows links. A folder or device reads false, and so does a path that cannot be examined.
bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Acts on a link itself, not on the file it leads to, unlike WriteAllText. A path that is already
// absent counts as success.
IoResult Delete(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return IoResult::Success();
        return IoResult::Failure(Describe("Could not delete", path, errno));
    }
    if (S_ISDIR(info.st_mode)) return IoResult::Failure(Describe("Could not delete", path, EISDIR));
    // Another process may remove the file between lstat and unlink, and that is success too.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return IoResult::Failure(Describe("Could not delete", path, errno));
    return IoResult::Success();
}

// A folder that cannot be listed ends the loop quietly; the count covers what was removed until
// then.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const long owner = TemporaryOwner(name);
        // Files of this process are kept because another of its threads may be in the middle of a
        // write.
        if (owner <= 0 || owner == static_cast<long>(::getpid())) continue;
        // A process that still runs (or that belongs to someone else) may be writing it.
        if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        // lstat does not follow links, so links and folders with a matching name stay.
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) Debug::LogFormat("Removed {0} temporary files left in {1} by earlier runs", removed, folder.string());
    return removed;
}

// A second call before any write replaces the pending limit.
void FailNextWriteAfter(std::size_t bytes) {
    const std::lock_guard lock(InjectedFailureLock());
    InjectedFailure() = bytes;
}

void ClearInjectedFailure() {
    const std::lock_guard lock(InjectedFailureLock());
    InjectedFailure().reset();
}

}  // namespace engine::File
